#pragma once

#include <string>

#include "doc/flat_document.h"

namespace quillmoss {

// A Gopher menu, one row per line and no wrapping. An item line (type byte
// and display string, then selector, host and port after TABs) shows its
// display string; every item except information ('i') and error ('3') lines
// links to "gopher://host:port/" followed by its type and selector. Other
// lines are shown whole and the "." line is skipped. The title is left empty.
FlatDocument layoutGopherMenu(const std::string& body, RectT<int> rect, CellSize cell);

}  // namespace quillmoss
