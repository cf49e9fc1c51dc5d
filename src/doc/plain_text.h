#pragma once

#include <string>

#include "doc/flat_document.h"

namespace quillmoss {

// One row per source line (CR LF, CR or LF), no wrapping, TAB shown as one
// space, and every http, https, gopher and gophers address made a link, the
// sentence punctuation after it left out. The title is left empty.
FlatDocument layoutPlainText(const std::string& body, RectT<int> rect, CellSize cell);

}  // namespace quillmoss
