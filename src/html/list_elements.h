#pragma once

// The lists: what ul, ol, li, dl, dt and dd do with the messages they get.

#include <cstdint>

#include "html/html_layout_context.h"
#include "html/tag_table.h"

namespace quillmoss {

// ul or ol. In ul each item starts a row with "* " and indents what wraps
// inside it by two more spaces; in ol with its marker, '.' and a space, and
// by three more spaces. One item counter serves the whole document, so an
// outer list counts on from where a nested one stopped.
void startList(HtmlLayoutContext& context, TagId id);
// The end of an item or of the list on top.
void endList(HtmlLayoutContext& context, TagId id);
// An item of the list on top.
void startItem(HtmlLayoutContext& context, TagId id);

// The marker of ordered item n: 1 to 9 as digits, 10 to 35 as 'A' to 'Z',
// anything else "+".
char32_t itemMarker(std::int32_t n);

// A term starts a row (startRow); a definition starts a row indented by four
// spaces until its end tag.
void startDefinitionList(HtmlLayoutContext& context, TagId id);
void startDefinition(HtmlLayoutContext& context, TagId id);
void endDefinitionList(HtmlLayoutContext& context, TagId id);

}  // namespace quillmoss
