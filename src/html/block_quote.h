#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is blockquote, or a forwarded start tag from body. Every row begun
// while a block quote is open starts with "> "; there is one prefix, so a
// nested quote's end removes it for the outer one too.
void handleBlockQuote(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
