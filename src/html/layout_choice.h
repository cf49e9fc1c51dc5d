#pragma once

// Which layout a page gets: HTML or one of doc's line-based layouts. It sits
// with the HTML layout, the one library that sees them all.

#include <string_view>

#include "doc/flat_document.h"

namespace quillmoss {

// The layout for a page: by content type first, then by the address's ending
// (the whole string, query and fragment included). Null for neither.
LayoutFunction chooseLayout(std::string_view contentType, std::string_view url);

}  // namespace quillmoss
