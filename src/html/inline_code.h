#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is code, or a forwarded start tag from a paragraph. Each text run shows
// between backticks with its blanks as written, line ends and other control
// characters dropped and references decoded; a long run breaks at any
// character onto a row without indent or prefix.
void handleCode(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
