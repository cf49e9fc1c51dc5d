#include "doc/grid.h"

#include "app/shell.h"

namespace quillmoss {

CellPoint cellPoint(std::u32string_view text, std::size_t index) {
    CellPoint p;
    std::size_t stop = std::min(index, text.size());
    for (std::size_t i = 0; i < stop; ++i) {
        if (text[i] == U'\n') {
            p.x = 0;
            p.y += cellHeight;
        } else {
            p.x += cellWidth;
        }
    }
    return p;
}

}  // namespace quillmoss
