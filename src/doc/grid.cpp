// Row starts and cell positions of the installed text.

#include "doc/grid.h"

#include <algorithm>

#include "app/shell.h"
#include "doc/installation.h"
#include "doc/pixel_math.h"

namespace quillmoss {

RowStarts findRowStarts(std::u32string_view text) {
    RowStarts rows;
    rows.textSize = text.size();
    rows.starts.reserve(std::size_t(std::count(text.begin(), text.end(), U'\n')) + 1);
    rows.starts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') {
            rows.starts.push_back(i + 1);
        }
    }
    return rows;
}

std::size_t rowCount(const RowStarts& rows) {
    return rows.starts.size();
}

std::size_t rowEnd(const RowStarts& rows, std::size_t row) {
    return row + 1 < rows.starts.size() ? rows.starts[row + 1] - 1 : rows.textSize;
}

std::size_t rowOf(const RowStarts& rows, std::size_t index) {
    auto after = std::upper_bound(rows.starts.begin(), rows.starts.end(), index);
    return std::size_t(after - rows.starts.begin()) - 1;
}

CellPoint cellPoint(const RowStarts& rows, std::size_t index) {
    index = std::min(index, rows.textSize);
    std::size_t row = rowOf(rows, index);
    return {std::int64_t(index - rows.starts[row]) * cellWidth, std::int64_t(row) * cellHeight};
}

void scrollCellIntoView(CellPoint p) {
    bool visible = scrollX <= p.x && p.x < std::int64_t(scrollX) + viewportWidth &&
                   scrollY <= p.y && p.y < std::int64_t(scrollY) + viewportHeight - cellHeight;
    if (!visible) {
        std::int64_t y = p.y - viewportHeight / 2;
        // Centring a row near the top must not show empty space above a page
        // that fills the window anyway.
        if (docBounds.h > viewportHeight) {
            y = std::max<std::int64_t>(y, docBounds.y);
        }
        scrollY = clampToInt(y);
    }
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return q * b < a ? q + 1 : q;
}

}  // namespace quillmoss
