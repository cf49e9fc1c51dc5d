#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is table, or a forwarded start tag from body. A table is flattened:
// the start and the end of every cell begin a new row; table rows and header
// cells have no effect.
void handleTable(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
