#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is body, or a forwarded body start tag. The body handles headings, br,
// div and hr itself and hands the start tags of elements with a state of
// their own to their handlers.
void handleBody(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
