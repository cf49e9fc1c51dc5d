#pragma once

#include <string>
#include <string_view>

#include "doc/flat_document.h"

namespace quillmoss {

using LayoutFunction = FlatDocument (*)(const std::string& body, RectT<int> rect, CellSize cell);

// The layout for a page: by content type first, then by the address's ending
// (the whole string, query and fragment included). Null for neither.
LayoutFunction chooseLayout(std::string_view contentType, std::string_view url);

}  // namespace quillmoss
