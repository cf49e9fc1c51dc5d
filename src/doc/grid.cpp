// Row starts and cell positions of the installed text.

#include "doc/grid.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/shell.h"
#include "doc/installation.h"
#include "doc/pixel_math.h"

namespace quillmoss {

namespace {

// True when one of the 16 code points from p on is '\n'; most blocks of a
// page hold none, so the row scan looks at each code point only in those
// that do.
bool blockHasLineFeed(const char32_t* p) {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi32(int(U'\n'));
    __m128i found = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
        __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
        found = _mm_or_si128(found, _mm_cmpeq_epi32(cells, lineFeed));
    }
    return _mm_movemask_epi8(found) != 0;
#else
    bool found = false;
    for (int k = 0; k < 16; ++k) {
        found |= p[k] == U'\n';
    }
    return found;
#endif
}

}  // namespace

RowStarts findRowStarts(std::u32string_view text) {
    // One pass: a deeply nested page is hundreds of megabytes of text, and
    // counting the rows first would read it all twice.
    RowStarts rows;
    rows.textSize = text.size();
    rows.starts.push_back(0);
    constexpr std::size_t block = 16;
    const char32_t* cells = text.data();
    std::size_t i = 0;
    for (; i + block <= text.size(); i += block) {
        if (blockHasLineFeed(cells + i)) {
            for (std::size_t k = i; k < i + block; ++k) {
                if (cells[k] == U'\n') {
                    rows.starts.push_back(k + 1);
                }
            }
        }
    }
    for (; i < text.size(); ++i) {
        if (cells[i] == U'\n') {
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
