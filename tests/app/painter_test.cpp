#include "app/painter.h"

#include <gtest/gtest.h>

#include "app/page_view.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "nav/page_state.h"
#include "support/offscreen_canvas.h"
#include "text/glyph_data.h"

namespace quillmoss {
namespace {

using test::OffscreenCanvas;

bool ink(unsigned char glyph, int row, int column) {
    return glyphData8x16[glyph * 16 + row] & (0x80 >> column);
}

// A pixel of a glyph's cell that is blank in the glyph: it shows the cell's
// background.
struct Blank {
    int row;
    int column;
};
Blank blankPixel(unsigned char glyph) {
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (!ink(glyph, row, column)) {
                return {row, column};
            }
        }
    }
    return {-1, -1};
}

void installText(const std::string& body) {
    pageState.url = "page.txt";
    pageState.contentType = "text/plain";
    pageState.body = body;
    needsLayout = true;
    installDocument();
}

class Painter : public testing::Test {
  protected:
    OffscreenCanvas canvas{1000, 480};

    // The window pixel of (row, column) within cell (cellRow, cellColumn) of
    // the page, with the page's current horizontal placement.
    SDL_Color cellPixel(int cellRow, int cellColumn, int row, int column) {
        return canvas.pixel(cellColumn * 8 + column - scrollX, cellRow * 16 + row - scrollY);
    }
    SDL_Color background(int cellRow, int cellColumn, unsigned char glyph) {
        Blank b = blankPixel(glyph);
        return cellPixel(cellRow, cellColumn, b.row, b.column);
    }
};

TEST_F(Painter, CentresANarrowLayoutAndColoursLinks) {
    ASSERT_TRUE(canvas.ok());
    installText("go http://a/ or http://b/\nAAA");
    EXPECT_EQ(layoutWidth, 640);
    focusedLink = 1;
    paintPage();
    EXPECT_EQ(scrollX, -180);
    EXPECT_FALSE(needsRedraw);
    EXPECT_EQ(background(0, 3, 'h'), linkBgColor);      // first link
    EXPECT_EQ(background(0, 11, '/'), linkBgColor);     // its last cell
    EXPECT_EQ(background(0, 12, ' '), bgColor);         // just after it
    EXPECT_EQ(background(0, 16, 'h'), linkBgSelColor);  // the focused link
    EXPECT_EQ(canvas.pixel(179, 2), bgColor);           // the left margin
    EXPECT_EQ(background(0, 2, ' '), bgColor);
}

TEST_F(Painter, FindMatchWinsOverLinksAndLastLinkWins) {
    ASSERT_TRUE(canvas.ok());
    installText("http://a/b");
    docLinks.push_back({2, 4, "x", ""});  // overlaps the first link
    focusedLink = 1;
    findStart = 0;
    findEnd = 1;
    paintPage();
    EXPECT_EQ(background(0, 0, 'h'), findBgColor);
    EXPECT_EQ(background(0, 1, 't'), linkBgColor);
    EXPECT_EQ(background(0, 2, 't'), linkBgSelColor);
    EXPECT_EQ(background(0, 3, 'p'), linkBgSelColor);
    EXPECT_EQ(background(0, 4, ':'), linkBgColor);
}

TEST_F(Painter, DrawsGlyphInkInTheTextColour) {
    ASSERT_TRUE(canvas.ok());
    fgColor = {0, 200, 50, 255};
    bgColor = {10, 20, 30, 255};
    installText("\n A");
    scrollY = -16;  // scrolled above the top: the page moves down a row
    paintPage();
    int inked = 0;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column) {
            SDL_Color expected = ink('A', row, column) ? fgColor : bgColor;
            EXPECT_EQ(cellPixel(1, 1, row, column), expected) << row << "," << column;
            inked += ink('A', row, column);
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(canvas.pixel(500, 8), bgColor);
}

TEST_F(Painter, StretchesGlyphsToALargerCell) {
    ASSERT_TRUE(canvas.ok());
    cellWidth = 16;
    cellHeight = 32;
    installText("A");
    paintPage();
    // 'A' row 7 is FE: ink in columns 0..6, blank in column 7.
    EXPECT_EQ(canvas.pixel(0 - scrollX + 2 * 6 + 1, 2 * 7 + 1), fgColor);
    EXPECT_EQ(canvas.pixel(0 - scrollX + 2 * 7 + 1, 2 * 7 + 1), bgColor);
}

TEST_F(Painter, EmptyPageIsAllBackground) {
    ASSERT_TRUE(canvas.ok());
    bgColor = {1, 2, 3, 255};
    installText("");
    paintPage();
    for (auto [x, y] : {std::pair{0, 0}, {999, 479}, {500, 240}}) {
        EXPECT_EQ(canvas.pixel(x, y), bgColor);
    }
}

// Each pixel of a status line cell shows the glyph's ink in the bars' text
// colour or the status background.
void expectStatusCell(const OffscreenCanvas& canvas, int cell, unsigned char glyph) {
    int top = windowHeight - 16;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column) {
            SDL_Color expected = ink(glyph, row, column) ? statusFgColor : statusBgColor;
            ASSERT_EQ(canvas.pixel(cell * 8 + column, top + row), expected)
                << "cell " << cell << ": " << row << "," << column;
        }
    }
}

TEST_F(Painter, StatusLineFillsTheBottomRowAndDrawsOneCellPerCodePoint) {
    ASSERT_TRUE(canvas.ok());
    statusBgColor = {40, 40, 40, 255};
    statusFgColor = {200, 250, 0, 255};
    installText("");
    paintPage();
    // The built-in font draws U+00E9 (its glyph 0x82); U+10FFFD is in no
    // font, not even Unifont, and shows the replacement glyph '#'.
    paintStatusLine({0, 0}, "caf\xC3\xA9\xF4\x8F\xBF\xBD.html");
    struct {
        int cell;
        unsigned char glyph;
    } cells[] = {{0, 'c'}, {2, 'f'}, {3, 0x82}, {4, '#'}, {5, '.'}, {9, 'l'}, {10, ' '}};
    for (auto c : cells) {
        expectStatusCell(canvas, c.cell, c.glyph);
    }
    int top = 480 - 16;
    EXPECT_EQ(canvas.pixel(999, top), statusBgColor);
    EXPECT_EQ(canvas.pixel(0, top - 1), bgColor);
}

TEST_F(Painter, BadDocumentsPaintWithoutACrash) {
    ASSERT_TRUE(canvas.ok());
    std::string longLine(100000, 'x');
    for (const std::string& body :
         {std::string("\xFF\xFE\x80 \xC3\x28 \xF4\x90\x80\x80"), std::string("a\0b\0", 4),
          std::string("a\rb\rc\r"), longLine, std::string()}) {
        installText(body);
        paintPage();
        scrollY = 1 << 30;
        paintPage();
        scrollY = -(1 << 30);
        paintPage();
        scrollY = 0;
    }
    installText(longLine + " http://end/");
    focusedLink = 0;
    paintPage();
    paintStatusLine({0, 0}, docLinks.at(0).target);
    paintStatusLine({0, 0}, longLine);
    EXPECT_EQ(background(0, 2, 'x'), bgColor);
}

}  // namespace
}  // namespace quillmoss
