#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is p, or a forwarded start tag (from body and block quote). A paragraph
// holds links, images, inline code and line breaks; it does not nest, and
// the text of any other element inside it flows into it.
void handleParagraph(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
