#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is pre, or a forwarded start tag from body. Text keeps its lines and
// blanks, every source line starts four spaces in, a TAB is four spaces, and
// a row that fills up breaks onto a new one without them. References are
// decoded; tags inside have no effect.
void handlePre(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
