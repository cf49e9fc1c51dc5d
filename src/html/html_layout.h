#pragma once

// The layout of HTML pages.

#include <string>

#include "doc/flat_document.h"

namespace quillmoss {

// Lays an HTML page out as it streams through the tokenizer, with only the
// stack of open elements as structure. The page must have a complete html,
// head, title and body skeleton; a document the tokenizer refuses or whose
// skeleton is incomplete gives the error page instead: "Error parsing HTML
// content:", a LF and the reason, over the whole rectangle. Never throws.
FlatDocument layoutHtml(const std::string& body, RectT<int> rect, CellSize cell);

}  // namespace quillmoss
