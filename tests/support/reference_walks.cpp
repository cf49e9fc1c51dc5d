// Plain whole-document walks that the indexed painter, hit test and focus are checked against.

#include "support/reference_walks.h"

#include "app/fonts.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "text/font_atlas.h"
#include "text/truetype_font.h"

namespace quillmoss::test {

namespace {

template <typename F>
void forEachOnScreenCell(F&& f) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    const std::int64_t left = scrollX;
    const std::int64_t top = scrollY;
    for (std::size_t i = 0; i < docText.size(); ++i) {
        if (docText[i] == U'\n') {
            x = 0;
            y += cellHeight;
            continue;
        }
        if (x <= left + viewportWidth && x + cellWidth >= left && y <= top + viewportHeight &&
            y + cellHeight >= top) {
            f(i, int(x - left), int(y - top));
        }
        x += cellWidth;
    }
}

void setDrawColor(SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

const SDL_Color* cellBackground(std::size_t i) {
    if (findStart <= i && i < findEnd) {
        return &findBgColor;
    }
    const SDL_Color* color = nullptr;
    for (std::size_t k = 0; k < docLinks.size(); ++k) {
        if (docLinks[k].start <= i && i < docLinks[k].end) {
            color = std::int64_t(k) == focusedLink ? &linkBgSelColor : &linkBgColor;
        }
    }
    return color;
}

bool inViewport(std::int64_t x, std::int64_t y) {
    return scrollX <= x && x < std::int64_t(scrollX) + viewportWidth && scrollY <= y &&
           y < std::int64_t(scrollY) + viewportHeight;
}

bool cornerInViewport(CellPoint p) {
    return inViewport(p.x, p.y) || inViewport(p.x + cellWidth, p.y) ||
           inViewport(p.x, p.y + cellHeight) || inViewport(p.x + cellWidth, p.y + cellHeight);
}

}  // namespace

CellPoint walkedCellPoint(std::u32string_view text, std::uint64_t index) {
    CellPoint p;
    std::uint64_t stop = std::min<std::uint64_t>(index, text.size());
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

std::uint64_t walkedPixelToTextIndex(int x, int y) {
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    const std::int64_t left = scrollX;
    const std::int64_t top = scrollY;
    for (std::size_t i = 0; i < docText.size(); ++i) {
        if (docText[i] == U'\n') {
            cx = 0;
            cy += cellHeight;
            continue;
        }
        bool onScreen = cx <= left + viewportWidth && cx + cellWidth >= left &&
                        cy <= top + viewportHeight && cy + cellHeight >= top;
        if (onScreen && cx <= x && x < cx + cellWidth && cy <= y && y < cy + cellHeight) {
            return i;
        }
        cx += cellWidth;
    }
    return ~std::uint64_t(0);
}

int walkedFirstLinkAt(std::uint64_t index) {
    for (std::size_t k = 0; k < docLinks.size(); ++k) {
        if (docLinks[k].start <= index && index < docLinks[k].end) {
            return int(k);
        }
    }
    return -1;
}

int walkedLastLinkAt(std::uint64_t index) {
    int found = -1;
    for (std::size_t k = 0; k < docLinks.size(); ++k) {
        if (docLinks[k].start <= index && index < docLinks[k].end) {
            found = int(k);
        }
    }
    return found;
}

void walkedPaintPage() {
    needsRedraw = false;
    scrollX = viewportWidth > layoutWidth ? layoutWidth / 2 - viewportWidth / 2 : 0;
    if (glyphCheckPending) {
        glyphCheckPending = false;
        if (pageFont->isTrueType) {
            ensureGlyphs(*pageFont, docText);
        }
    }
    setDrawColor(bgColor);
    SDL_RenderClear(renderer);
    forEachOnScreenCell([](std::size_t i, int x, int y) {
        if (const SDL_Color* color = cellBackground(i)) {
            setDrawColor(*color);
            SDL_Rect cell = {x, y, cellWidth, cellHeight};
            SDL_RenderFillRect(renderer, &cell);
        }
    });
    setTextColor(*pageFont, fgColor);
    forEachOnScreenCell([](std::size_t i, int x, int y) { drawCell(*pageFont, docText[i], x, y); });
}

int walkedFirstTabLink(bool backwards) {
    int count = int(docLinks.size());
    for (int step = 0; step < count; ++step) {
        int k = backwards ? count - 1 - step : step;
        const Link& link = docLinks[std::size_t(k)];
        if (link.start >= docText.size()) {
            continue;
        }
        CellPoint p = walkedCellPoint(docText, link.start);
        bool beyond =
            backwards ? p.y + cellHeight <= scrollY : p.y >= std::int64_t(scrollY) + viewportHeight;
        if (cornerInViewport(p) || beyond) {
            return k;
        }
    }
    return backwards ? count - 1 : 0;
}

int walkedScrollIntoView(std::uint64_t index) {
    CellPoint p = walkedCellPoint(docText, index);
    bool visible = scrollX <= p.x && p.x < std::int64_t(scrollX) + viewportWidth &&
                   scrollY <= p.y && p.y < std::int64_t(scrollY) + viewportHeight - cellHeight;
    return visible ? scrollY : int(p.y - viewportHeight / 2);
}

int walkedFragmentScroll(std::string_view fragment, int unchanged) {
    for (const Link& link : docLinks) {
        if (link.anchor == fragment) {
            return link.start < docText.size() ? int(walkedCellPoint(docText, link.start).y)
                                               : unchanged;
        }
    }
    return unchanged;
}

}  // namespace quillmoss::test
