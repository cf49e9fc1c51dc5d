// Paints the window: the page, the status line and the prompt bar.

#include "app/painter.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/fonts.h"
#include "app/link_focus.h"
#include "app/message_row.h"
#include "app/shell.h"
#include "base/utf8.h"
#include "doc/document_index.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "text/truetype_font.h"

namespace quillmoss {

namespace {

void setDrawColor(SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// The rows and columns of the cells of docText that touch the viewport.
struct CellSpan {
    std::int64_t firstRow = 0;
    std::int64_t lastRow = -1;
    std::int64_t firstColumn = 0;
    std::int64_t lastColumn = -1;
};

CellSpan onScreenSpan(const DocumentIndex& index) {
    if (cellWidth <= 0 || cellHeight <= 0) {
        return {};  // no cell is empty (zoom and settings keep them positive)
    }
    const std::int64_t left = scrollX;
    const std::int64_t top = scrollY;
    const std::int64_t w = cellWidth;
    const std::int64_t h = cellHeight;
    // A cell at (x, y) is on screen when x <= left + viewportWidth,
    // x + w >= left, y <= top + viewportHeight and y + h >= top.
    return {std::max<std::int64_t>(0, ceilDiv(top - h, h)),
            std::min<std::int64_t>(std::int64_t(rowCount(index.rows)) - 1,
                                   floorDiv(top + viewportHeight, h)),
            std::max<std::int64_t>(0, ceilDiv(left - w, w)), floorDiv(left + viewportWidth, w)};
}

// Calls f(index, row, column) for every cell of the span's rows and columns
// that holds a code point, in text order; rows outside the text are passed
// over. Line ends occupy no cell. f returns false to stop.
template <typename F>
void forEachCellIn(const DocumentIndex& index, CellSpan span, F&& f) {
    const std::int64_t rows = std::int64_t(rowCount(index.rows));
    for (std::int64_t row = std::max<std::int64_t>(span.firstRow, 0);
         row <= std::min(span.lastRow, rows - 1); ++row) {
        std::size_t begin = index.rows.starts[std::size_t(row)];
        std::int64_t length = std::int64_t(rowEnd(index.rows, std::size_t(row)) - begin);
        std::int64_t stop = std::min(span.lastColumn, length - 1);
        for (std::int64_t column = span.firstColumn; column <= stop; ++column) {
            if (!f(begin + std::size_t(column), row, column)) {
                return;
            }
        }
    }
}

// Calls f(index, x, y) for every cell of docText that touches the viewport,
// in text order, with (x, y) its document pixel less the scroll offsets.
// Only the rows and columns that pass the on-screen test are visited, so the
// cost follows the window, not the page.
template <typename F>
void forEachOnScreenCell(const DocumentIndex& index, F&& f) {
    forEachCellIn(index, onScreenSpan(index),
                  [&](std::size_t i, std::int64_t row, std::int64_t column) {
                      f(i, int(column * cellWidth - scrollX), int(row * cellHeight - scrollY));
                      return true;
                  });
}

// Before the glyph pass: a TrueType page font prepares what the cells on
// screen lack, after a new page, a scroll into text it has not prepared, a
// new size or glyphs of it dropped for others. The batch also takes, as far
// as the sheet budget allows, the rows one screen above and below, so that
// scrolling within them needs none. A screen that has everything costs one
// lookup per cell.
void prepareOnScreenGlyphs(const DocumentIndex& index) {
    if (!pageFont->isTrueType) {
        return;
    }
    setGlyphBox(*pageFont, cellWidth, cellHeight);
    const CellSpan span = onScreenSpan(index);
    bool ready = true;
    forEachCellIn(index, span, [&](std::size_t i, std::int64_t, std::int64_t) {
        ready = glyphReady(*pageFont, docText[i]);
        return ready;
    });
    if (ready) {
        return;
    }
    std::u32string shown;
    std::u32string ahead;
    auto into = [](std::u32string& text) {
        return [&text](std::size_t i, std::int64_t, std::int64_t) {
            text.push_back(docText[i]);
            return true;
        };
    };
    forEachCellIn(index, span, into(shown));
    const std::int64_t screen = span.lastRow - span.firstRow + 1;
    CellSpan below = span;
    below.firstRow = span.lastRow + 1;
    below.lastRow = span.lastRow + screen;
    CellSpan above = span;
    above.firstRow = span.firstRow - screen;
    above.lastRow = span.firstRow - 1;
    forEachCellIn(index, below, into(ahead));
    forEachCellIn(index, above, into(ahead));
    ensureGlyphs(*pageFont, shown, ahead);
}

// Where the background lookup of cells visited in text order stands in the
// link coverage.
struct BackgroundCursor {
    const LinkCoverage& links;
    std::size_t stretch = 0;
};

// The background of a cell, or null when it keeps the page background. The
// find match wins over links; among links holding the cell the last one in
// the list wins.
const SDL_Color* cellBackground(BackgroundCursor& cursor, std::size_t i) {
    if (findStart <= i && i < findEnd) {
        return &findBgColor;
    }
    const LinkCoverage& links = cursor.links;
    if (i < links.from[cursor.stretch] ||
        (cursor.stretch + 1 < links.from.size() && i >= links.from[cursor.stretch + 1])) {
        cursor.stretch = stretchAt(links, i);
    }
    int link = links.link[cursor.stretch];
    if (link < 0) {
        return nullptr;
    }
    return link == focusedLink ? &linkBgSelColor : &linkBgColor;
}

}  // namespace

void paintPage() {
    needsRedraw = false;
    scrollX = viewportWidth > layoutWidth ? layoutWidth / 2 - viewportWidth / 2 : 0;
    // Every paint checks the glyphs of the cells on screen, a new page's too.
    glyphCheckPending = false;
    const DocumentIndex& index = documentIndex();
    prepareOnScreenGlyphs(index);

    setDrawColor(bgColor);
    SDL_RenderClear(renderer);

    BackgroundCursor cursor{index.lastLinks};
    // Neighbouring cells of one colour on a row are filled as one rectangle:
    // cells never overlap, so every pixel is filled once either way.
    const SDL_Color* runColor = nullptr;
    SDL_Rect run = {0, 0, 0, cellHeight};
    auto fillRun = [&] {
        if (runColor) {
            setDrawColor(*runColor);
            SDL_RenderFillRect(renderer, &run);
        }
    };
    forEachOnScreenCell(index, [&](std::size_t i, int x, int y) {
        const SDL_Color* color = cellBackground(cursor, i);
        if (color == runColor && y == run.y && x == run.x + run.w) {
            run.w += cellWidth;
            return;
        }
        fillRun();
        runColor = color;
        run = {x, y, cellWidth, cellHeight};
    });
    fillRun();

    setTextColor(*pageFont, fgColor);
    forEachOnScreenCell(index,
                        [](std::size_t i, int x, int y) { drawCell(*pageFont, docText[i], x, y); });
}

void paintStatusLine(SDL_Point origin, std::string_view text) {
    int top = origin.y + windowHeight - cellHeight;
    setDrawColor(statusBgColor);
    SDL_Rect line = {origin.x, top, windowWidth, cellHeight};
    SDL_RenderFillRect(renderer, &line);

    // Text wider than the window runs off its right edge: only the code
    // points that reach into it are decoded and drawn.
    std::size_t visible =
        std::size_t(std::max(0, windowWidth - origin.x)) / std::size_t(cellWidth) + 1;
    std::u32string shown;
    for (const char *p = text.data(), *end = p + text.size(); p < end && shown.size() < visible;) {
        char32_t c;
        p = decodeUtf8(p, end, c);
        shown.push_back(c);
    }
    if (statusFont->isTrueType) {
        setGlyphBox(*statusFont, cellWidth, cellHeight);
        // The replacement glyph stands in for what no font has.
        shown.push_back(U'\uFFFD');
        ensureGlyphs(*statusFont, shown);
        shown.pop_back();
    }
    setTextColor(*statusFont, statusFgColor);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        drawCell(*statusFont, shown[k], origin.x + int(k) * cellWidth, top);
    }
}

void paintPromptBar() {
    setDrawColor(statusBgColor);
    SDL_Rect bar = {0, 0, windowWidth, cellHeight};
    SDL_RenderFillRect(renderer, &bar);
    setGlyphBox(*promptFont, cellWidth, cellHeight);
    setTextColor(*promptFont, statusFgColor);
    // A text wider than the window runs off its right edge.
    int x = 0;
    auto drawUtf8 = [&](std::string_view bytes, bool hidden) {
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        for (; p < end && x <= windowWidth; x += cellWidth) {
            char32_t c;
            p = decodeUtf8(p, end, c);
            drawCell(*promptFont, hidden ? U'*' : c, x, 0);
        }
    };
    if (!promptLabel.empty()) {
        drawUtf8(promptLabel, false);
        x += cellWidth;  // a space between the question and the answer
    }
    drawUtf8(promptText, promptSensitive);
    // A filled cell after the text shows where typing goes, in any theme
    // where the text itself can be read.
    if (x <= windowWidth) {
        setDrawColor(statusFgColor);
        SDL_Rect caret = {x, 0, cellWidth, cellHeight};
        SDL_RenderFillRect(renderer, &caret);
    }
}

void paintStatusRow() {
    if (!statusMessage.empty()) {
        paintStatusLine({0, 0}, statusMessage);
    } else if (const Link* link = focusedLinkOrNull(); link && !link->target.empty()) {
        paintStatusLine({0, 0}, link->target);
    } else if (!docUrl.empty()) {
        paintStatusLine({0, 0}, docUrl);
    }
}

void paintWindow() {
    // What the back buffer held is undefined after a present: every frame
    // that presents starts from the page.
    paintPage();
    if (promptActive) {
        // The prompt bar takes the place of the status line.
        promptDirty = false;
        paintPromptBar();
    } else {
        paintStatusRow();
    }
}

}  // namespace quillmoss
