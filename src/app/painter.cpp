#include "app/painter.h"

#include <algorithm>
#include <cstdint>

#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "doc/utf8.h"
#include "text/truetype_font.h"

namespace quillmoss {

namespace {

void setDrawColor(SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// Calls f(index, x, y) for every cell of docText that touches the viewport,
// with (x, y) its document pixel. Line ends occupy no cell.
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

// The background of a cell, or null when it keeps the page background. The
// find match wins over links; among links holding the cell the last one wins.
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

}  // namespace

void paintPage() {
    needsRedraw = false;
    scrollX = viewportWidth > layoutWidth ? layoutWidth / 2 - viewportWidth / 2 : 0;
    if (glyphCheckPending) {
        // A new page: a TrueType page font adds the glyphs it lacks.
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

void paintStatusLine(SDL_Point origin, std::string_view text) {
    int top = origin.y + windowHeight - cellHeight;
    setDrawColor(statusBgColor);
    SDL_Rect line = {origin.x, top, windowWidth, cellHeight};
    SDL_RenderFillRect(renderer, &line);

    setTextColor(*statusFont, fgColor);
    // Text wider than the window runs off its right edge.
    std::size_t visible =
        std::size_t(std::max(0, windowWidth - origin.x)) / std::size_t(cellWidth) + 1;
    for (std::size_t k = 0; k < text.size() && k < visible; ++k) {
        // A byte widened as a signed value: 0x80-0xFF become code points no
        // font holds, so they draw the replacement glyph.
        auto codePoint = std::uint32_t(std::int32_t(static_cast<signed char>(text[k])));
        drawCell(*statusFont, codePoint, origin.x + int(k) * cellWidth, top);
    }
}

void paintPromptBar() {
    setDrawColor(statusBgColor);
    SDL_Rect bar = {0, 0, windowWidth, cellHeight};
    SDL_RenderFillRect(renderer, &bar);
    if (promptText.empty()) {
        return;
    }
    setTextColor(*promptFont, fgColor);
    const char* p = promptText.data();
    const char* end = p + promptText.size();
    // A text wider than the window runs off its right edge.
    for (int x = 0; p < end && x <= windowWidth; x += cellWidth) {
        char32_t c;
        p = decodeUtf8(p, end, c);
        drawCell(*promptFont, c, x, 0);
    }
}

}  // namespace quillmoss
