#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is img, which it is only from its start tag to that tag's end, or a
// forwarded start tag (from body, paragraph and anchor). An image is shown
// as "[IMG:alt]", or "[IMG]" without alt, and is a link to its source;
// nothing is fetched.
void handleImage(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
