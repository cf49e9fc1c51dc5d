#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is dl, or a forwarded start tag from body. A term starts a row; a
// definition starts a row indented by four spaces until its end tag.
void handleDefinitionList(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
