#pragma once

// The grid of the installed text: where rows start and where cells lie.

#include <cstdint>
#include <string_view>
#include <vector>

#include "doc/flat_document.h"

namespace quillmoss {

// The document pixel of a cell's top-left corner.
struct CellPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Where every row of a text begins, so that the grid rule (the column counts
// the code points since the last '\n' before an index, the row the '\n'
// before it) needs no walk from the start of the text.
struct RowStarts {
    std::vector<std::size_t> starts;  // the index of each row's first code point; starts[0] is 0
    std::size_t textSize = 0;
};

RowStarts findRowStarts(std::u32string_view text);

// At least 1: an empty text is one empty row.
std::size_t rowCount(const RowStarts& rows);

// One past the row's last cell: the index of its '\n', or the end of the text
// for the last row.
std::size_t rowEnd(const RowStarts& rows, std::size_t row);

// The row of the cell of `index`; an index at or past the end of the text
// lies where the walk over the whole text stops, on the last row.
std::size_t rowOf(const RowStarts& rows, std::size_t index);

// The cell of text[index] by the grid rule, for cells of the given size.
// Past the end of the text: the point after its last code point.
CellPoint cellPoint(const RowStarts& rows, std::size_t index, CellSize cell);

// Integer division rounding down and up, for a positive divisor.
std::int64_t floorDiv(std::int64_t a, std::int64_t b);
std::int64_t ceilDiv(std::int64_t a, std::int64_t b);

}  // namespace quillmoss
