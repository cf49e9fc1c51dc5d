// Maps pixels and pointer positions to the cells and links of the installed
// document.

#include "app/hit_test.h"

#include "app/shell.h"
#include "base/pixel_math.h"
#include "doc/document_index.h"

namespace quillmoss {

namespace {

constexpr std::uint64_t noIndex = ~std::uint64_t(0);

}  // namespace

std::uint64_t pixelToTextIndex(int x, int y) {
    // Cells do not overlap, so only the cell at the pixel's row and column can
    // hold it, and only when that cell is on screen.
    if (x < 0 || y < 0 || cellWidth <= 0 || cellHeight <= 0) {
        return noIndex;
    }
    const RowStarts& rows = documentIndex().rows;
    std::int64_t row = y / cellHeight;
    std::int64_t column = x / cellWidth;
    if (row >= std::int64_t(rowCount(rows))) {
        return noIndex;
    }
    std::size_t begin = rows.starts[std::size_t(row)];
    if (column >= std::int64_t(rowEnd(rows, std::size_t(row)) - begin)) {
        return noIndex;
    }
    const std::int64_t cx = column * cellWidth;
    const std::int64_t cy = row * cellHeight;
    const std::int64_t left = scrollX;
    const std::int64_t top = scrollY;
    bool onScreen = cx <= left + viewportWidth && cx + cellWidth >= left &&
                    cy <= top + viewportHeight && cy + cellHeight >= top;
    return onScreen ? begin + std::size_t(column) : noIndex;
}

std::uint64_t textIndexAt(int windowX, int windowY) {
    float lx = float(windowX);
    float ly = float(windowY);
    SDL_RenderWindowToLogical(renderer, windowX, windowY, &lx, &ly);
    return pixelToTextIndex(saturatingAdd(int(lx), scrollX), saturatingAdd(int(ly), scrollY));
}

int linkAt(std::uint64_t index) {
    const LinkCoverage& links = documentIndex().firstLinks;
    return links.link[stretchAt(links, index)];
}

}  // namespace quillmoss
