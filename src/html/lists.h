#pragma once

#include <cstdint>

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Top is ul, or a forwarded start tag from body. Each item starts a row with
// "* " and indents what wraps inside it by two more spaces.
void handleUnorderedList(HtmlLayoutContext& context, const Message& message);

// Top is ol, or a forwarded start tag from body. Each item starts a row with
// its marker, '.' and a space, and indents by three more spaces. One item
// counter serves the whole document, so an outer list counts on from where a
// nested one stopped.
void handleOrderedList(HtmlLayoutContext& context, const Message& message);

// The marker of ordered item n: 1 to 9 as digits, 10 to 35 as 'A' to 'Z',
// anything else "+".
char32_t itemMarker(std::int32_t n);

}  // namespace quillmoss
