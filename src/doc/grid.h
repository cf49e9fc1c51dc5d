#pragma once

#include <cstdint>
#include <string_view>

namespace quillmoss {

// The document pixel of a cell's top-left corner.
struct CellPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// The cell of text[index] by the grid rule: the column counts the code points
// since the last '\n' before it, the row the '\n' before it, in the view's
// current cell size. Walks the text from the start.
CellPoint cellPoint(std::u32string_view text, std::size_t index);

}  // namespace quillmoss
