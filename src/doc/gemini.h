#pragma once

#include <string>

#include "doc/flat_document.h"

namespace quillmoss {

// A Gemini text document, one source line at a time: ordinary, quote ("> ")
// and list ("* ") lines wrap token by token, quote rows repeating "> " and list
// rows indented by two; "=>" lines become one link each; "```" lines toggle
// preformatted blocks, shown verbatim with a 4-space indent and wrapped by
// character. Headings are ordinary lines, '#' marks kept; the first one with
// any text gives the title.
FlatDocument layoutGemini(const std::string& body, RectT<int> rect, CellSize cell);

}  // namespace quillmoss
