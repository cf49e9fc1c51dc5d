#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is a, or a forwarded start tag (from body, paragraph, the lists, the
// definition list and the table). Every a element becomes a link over the
// cells its text produced, with its href as target and its name as anchor,
// even without either. Nested anchors share the one set of fields.
void handleAnchor(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
