// The TrueType fonts in the shell: start-up, the painter's glyph check, the
// status line, the prompt bar and link focus.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/fonts.h"
#include "app/input_bindings.h"
#include "app/link_focus.h"
#include "app/main_loop.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/prompt_line.h"
#include "app/settings.h"
#include "app/shell.h"
#include "base/utf8.h"
#include "doc/cell_limits.h"
#include "doc/document_index.h"
#include "doc/installation.h"
#include "nav/page_state.h"
#include "support/fresh_state.h"
#include "support/offscreen_canvas.h"
#include "text/font_fixtures.h"
#include "text/truetype_font.h"

namespace quillmoss {
namespace {

using test::OffscreenCanvas;

// Pixels of a window rectangle by what they show: the background, the text
// colour at full coverage, or a blend of the two.
struct Ink {
    int background = 0;
    int full = 0;
    int blended = 0;
    int other = 0;
};

Ink inkIn(const OffscreenCanvas& canvas, SDL_Rect area, SDL_Color text, SDL_Color back) {
    Ink ink;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            SDL_Color c = canvas.pixel(x, y);
            // With a black background every channel is the text colour's
            // scaled by one coverage value.
            if (c == back) {
                ++ink.background;
            } else if (c == text) {
                ++ink.full;
            } else if (c.b == 0 && c.r >= c.g && c.r <= text.r) {
                ++ink.blended;
            } else {
                ++ink.other;
            }
        }
    }
    return ink;
}

constexpr SDL_Color orange = {255, 160, 0, 255};
constexpr SDL_Color black = {0, 0, 0, 255};

class TrueTypeShell : public testing::Test {
  protected:
    void SetUp() override { settings.font = FontSetting{FontType::ttf, test::dejaVuSansMono, 16}; }
};

TEST_F(TrueTypeShell, StartUpGivesEachRoleItsOwnFontAndTheCellOfTheFont) {
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_TRUE(fonts[0]->isBitmap);
    EXPECT_EQ(pageFont, fonts[1].get());
    EXPECT_EQ(promptFont, fonts[2].get());
    EXPECT_EQ(statusFont, fonts[3].get());
    EXPECT_EQ(pageFont->kind, AtlasKind::Static);
    EXPECT_EQ(statusFont->kind, AtlasKind::Static);
    EXPECT_EQ(promptFont->kind, AtlasKind::Streaming);
    for (FontAtlas* f : {pageFont, promptFont, statusFont}) {
        EXPECT_TRUE(f->isTrueType);
        EXPECT_EQ(f->pixelHeight, 16.0f);
    }
    EXPECT_FALSE(promptFont->streaming);
    // '0' of DejaVu Sans Mono at an em of 16: 9.6 pixels, hinted to 10; its
    // ascent and descent, 14.9 and 3.8 pixels, rounded up.
    EXPECT_EQ(cellWidth, 10);
    EXPECT_EQ(cellHeight, 19);
}

TEST_F(TrueTypeShell, AFontIsFoundByItsNameAndAnUnknownNameIsIgnored) {
    settings.font = FontSetting{FontType::ttf, "DejaVu Sans Mono", 16};
    {
        OffscreenCanvas canvas(320, 200);
        ASSERT_TRUE(canvas.ok());
        ASSERT_TRUE(pageFont->isTrueType);
        EXPECT_EQ(pageFont->fontPath.path, test::dejaVuSansMono);
        EXPECT_EQ(promptFont->fontPath.path, test::dejaVuSansMono);
        EXPECT_EQ(cellWidth, 10);
    }
    test::resetState();
    settings.font = FontSetting{FontType::ttf, "Quillmoss No Such Face", 16};
    testing::internal::CaptureStderr();
    OffscreenCanvas canvas(320, 200);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Ignoring font Quillmoss No Such Face: no installed font matches it\n");
    EXPECT_TRUE(pageFont->isBitmap);
    EXPECT_EQ(cellWidth, 8);
    EXPECT_EQ(cellHeight, 16);
}

// Zoom steps the size by 1.25, the cell following the font; every way back
// gives the configured size and cell again.
TEST_F(TrueTypeShell, ZoomingBackGivesTheConfiguredCellAtEverySize) {
    struct {
        int size;
        int zoomedIn;
        int zoomedOut;  // 0 when the cell would pass the smallest
    } cases[] = {{10, 13, 0}, {14, 18, 0}, {16, 20, 13}, {24, 30, 19}};
    for (const auto& c : cases) {
        test::resetState();
        settings.font = FontSetting{FontType::ttf, test::dejaVuSansMono, c.size};
        OffscreenCanvas canvas(320, 200);
        ASSERT_TRUE(canvas.ok());
        const std::pair configured = fontCellSize(*pageFont);
        ASSERT_EQ(std::pair(cellWidth, cellHeight), configured) << c.size;
        ASSERT_TRUE(zoomFonts(true));
        EXPECT_EQ(pageFont->pixelHeight, float(c.zoomedIn));
        EXPECT_EQ(std::pair(cellWidth, cellHeight), fontCellSize(*pageFont)) << "the font's own";
        EXPECT_GT(cellHeight, configured.second);
        ASSERT_TRUE(zoomFonts(false));
        EXPECT_EQ(std::pair(cellWidth, cellHeight), configured) << c.size;
        EXPECT_EQ(pageFont->pixelHeight, float(c.size));
        ASSERT_EQ(zoomFonts(false), c.zoomedOut != 0) << c.size;
        if (c.zoomedOut != 0) {
            EXPECT_EQ(pageFont->pixelHeight, float(c.zoomedOut));
            EXPECT_LT(cellHeight, configured.second);
            ASSERT_TRUE(zoomFonts(true));
            EXPECT_EQ(std::pair(cellWidth, cellHeight), configured) << c.size;
        }
        zoomFonts(true);
        zoomFonts(true);
        restoreConfiguredCell();
        EXPECT_EQ(std::pair(cellWidth, cellHeight), configured);
        EXPECT_EQ(statusFont->pixelHeight, float(c.size));
        EXPECT_EQ(promptFont->pixelHeight, float(c.size));
    }
}

// "fontscale" multiplies the size as it multiplies the bitmap cell, and
// "char" makes the cell larger without making the glyphs so: they sit in
// its middle.
TEST_F(TrueTypeShell, FontScaleGrowsTheGlyphsAndCharCentresThemInItsCell) {
    settings.fontscale = 2;
    {
        OffscreenCanvas canvas(320, 200);
        ASSERT_TRUE(canvas.ok());
        EXPECT_EQ(pageFont->pixelHeight, 32.0f);
        EXPECT_EQ(std::pair(cellWidth, cellHeight), fontCellSize(*pageFont));
        EXPECT_EQ(cellHeight, 38);
    }
    test::resetState();
    settings.font = FontSetting{FontType::ttf, test::dejaVuSansMono, 16};
    settings.charSize = std::pair{20, 39};
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(pageFont->pixelHeight, 16.0f);
    ASSERT_EQ(cellWidth, 20);
    ASSERT_EQ(cellHeight, 39);
    fgColor = orange;
    pageState = {"a.txt", "text/plain", "H"};
    needsLayout = true;
    installDocument();
    testing::internal::CaptureStdout();
    paintPage();
    testing::internal::GetCapturedStdout();
    // 'H' in the middle of its 20 x 39 cell: 10 rows of room above and
    // below the 19 of the line, 5 columns left and right of its 10.
    int top = -1, bottom = -1, left = 99, right = -1;
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            if (canvas.pixel(x, y).r >= 128) {
                top = top < 0 ? y : top;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_EQ(top, 10 + 15 - 12) << "the cap height of 12 above the baseline, row 15 of the line";
    EXPECT_EQ(bottom, 10 + 15 - 1);
    EXPECT_GE(left, 5);
    EXPECT_LT(right, 15);
}

// Every capital stands on one baseline, the accented ones too.
TEST_F(TrueTypeShell, AccentedCapitalsSitOnTheBaseline) {
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    fgColor = orange;
    pageState = {"a.txt", "text/plain",
                 "H\xC3\x89\xC3\x80\xC3\x96\xC3\x85"
                 "E"};
    needsLayout = true;
    installDocument();
    glyphCheckPending = true;
    testing::internal::CaptureStdout();
    paintPage();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(scrollX, 0);
    std::vector<int> lowest;
    for (int cell = 0; cell < 6; ++cell) {
        int bottom = -1;
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = cell * cellWidth; x < (cell + 1) * cellWidth; ++x) {
                // Ink of at least half coverage.
                if (canvas.pixel(x, y).r >= 128) {
                    bottom = y;
                }
            }
        }
        lowest.push_back(bottom);
    }
    EXPECT_EQ(lowest, std::vector<int>(6, lowest[0]));
    EXPECT_GT(lowest[0], 8);
}

TEST_F(TrueTypeShell, AFileThatIsNotAFontKeepsTheBuiltInFontForEveryRole) {
    std::vector<unsigned char> truncated = test::readBytes(test::dejaVuSansMono);
    truncated.resize(4000);
    for (const std::vector<unsigned char>& bytes :
         {std::vector<unsigned char>{}, std::vector<unsigned char>(3000, 0x5A), truncated}) {
        test::resetState();
        test::TempFile file(bytes);
        settings.font = FontSetting{FontType::ttf, file.path(), 16};
        OffscreenCanvas canvas(320, 200);
        ASSERT_TRUE(canvas.ok());
        EXPECT_EQ(fonts.size(), 1u);
        EXPECT_TRUE(pageFont->isBitmap);
        EXPECT_EQ(promptFont, pageFont);
        EXPECT_EQ(statusFont, pageFont);
        EXPECT_EQ(cellHeight, 16);
    }
}

TEST_F(TrueTypeShell, TheFirstPaintOfANewPageAddsItsGlyphsInTheTextColour) {
    OffscreenCanvas canvas(640, 480);
    ASSERT_TRUE(canvas.ok());
    fgColor = orange;
    pageState = {"a.txt", "text/plain", "H\xC3\xA9"};
    needsLayout = true;
    installDocument();
    EXPECT_TRUE(pageFont->glyphMap.empty()) << "glyphs come at the paint, not at the layout";

    glyphCheckPending = true;
    testing::internal::CaptureStdout();
    paintPage();
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::MatchesRegex("2/3377 0%  [0-9]+ ms\n"));
    EXPECT_FALSE(glyphCheckPending);
    ASSERT_EQ(scrollX, 0);

    // 'H' of DejaVu Sans Mono at 16 pixels: rows 3 to 14 of its 10 x 19
    // cell, its crossbar hinted to whole pixels of the text colour.
    Ink h = inkIn(canvas, {0, 0, 10, 19}, orange, black);
    EXPECT_GT(h.full, 10);
    EXPECT_EQ(h.other, 0);
    EXPECT_EQ(inkIn(canvas, {0, 15, 10, 4}, orange, black).background, 40) << "below the baseline";
    EXPECT_EQ(inkIn(canvas, {0, 0, 10, 3}, orange, black).background, 30) << "above the capital";
    Ink e = inkIn(canvas, {10, 0, 10, 19}, orange, black);
    EXPECT_GT(e.full + e.blended, 10) << "the second cell";
    EXPECT_EQ(e.other, 0);
    EXPECT_EQ(inkIn(canvas, {20, 0, 10, 19}, orange, black).background, 190);

    // The next paint of the same page reads no file.
    testing::internal::CaptureStdout();
    needsRedraw = true;
    paintPage();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(TrueTypeShell, TheStatusLineDrawsTheFocusedAddressWithItsOwnFont) {
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    statusFgColor = orange;
    statusBgColor = black;
    pageState = {"a.txt", "text/plain", "see http://h/"};
    needsLayout = true;
    installDocument();
    testing::internal::CaptureStdout();
    moveLinkFocus(false);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::MatchesRegex("5/3377 0%  [0-9]+ ms\n"));  // h t p : /
    EXPECT_TRUE(pageFont->glyphMap.empty());
    ASSERT_EQ(focusedLink, 0);

    paintPage();
    paintStatusLine({0, 0}, docLinks[0].target);
    // The 'h' in the first cell of the bottom row.
    Ink status = inkIn(canvas, {0, 200 - 16, 9, 16}, orange, black);
    EXPECT_GT(status.full, 0);
    EXPECT_GT(status.full + status.blended, 10);
    EXPECT_EQ(status.other, 0);
}

// The pixels of one cell of the status line, row by row.
std::vector<Uint32> statusCell(const OffscreenCanvas& canvas, int cell) {
    std::vector<Uint32> all = canvas.pixels();
    std::vector<Uint32> out;
    for (int y = windowHeight - cellHeight; y < windowHeight; ++y) {
        auto row = all.begin() + std::ptrdiff_t(y) * windowWidth + cell * cellWidth;
        out.insert(out.end(), row, row + cellWidth);
    }
    return out;
}

TEST_F(TrueTypeShell, TheStatusLineDrawsEachCodePointOrTheReplacementGlyph) {
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    statusFgColor = orange;
    statusBgColor = black;
    ASSERT_TRUE(statusFont->glyphMap.empty());
    // U+0378 is unassigned: no font has it.
    paintStatusLine({0, 0}, "caf\xC3\xA9\xCD\xB8.html");
    EXPECT_TRUE(statusFont->glyphMap.contains(0xFFFD));
    std::vector<std::vector<Uint32>> cells;
    for (int cell = 0; cell < 11; ++cell) {
        cells.push_back(statusCell(canvas, cell));
    }
    paintStatusLine({0, 0}, "e\xEF\xBF\xBD");
    std::vector<Uint32> e = statusCell(canvas, 0);
    std::vector<Uint32> replacement = statusCell(canvas, 1);
    paintStatusLine({0, 0}, "");
    std::vector<Uint32> blank = statusCell(canvas, 0);

    for (int cell = 0; cell < 10; ++cell) {
        EXPECT_NE(cells[std::size_t(cell)], blank) << cell;
    }
    EXPECT_EQ(cells[10], blank);
    EXPECT_NE(cells[3], e) << "the accent is drawn";
    EXPECT_NE(cells[3], replacement);
    EXPECT_EQ(cells[4], replacement);
    EXPECT_NE(cells[5], replacement);
}

TEST_F(TrueTypeShell, ThePromptBarStreamsItsGlyphsWhileItIsOpen) {
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    statusFgColor = orange;
    statusBgColor = black;
    openPrompt("Hi");
    ASSERT_TRUE(promptFont->streaming);
    paintPromptBar();
    EXPECT_TRUE(promptFont->glyphMap.contains(U'H'));
    Ink bar = inkIn(canvas, {0, 0, 16, 16}, orange, black);
    EXPECT_GT(bar.full, 10);
    EXPECT_EQ(bar.other, 0);

    closePrompt();
    EXPECT_FALSE(promptFont->streaming);
    EXPECT_TRUE(promptFont->glyphMap.empty());
    EXPECT_EQ(promptFont->texture, nullptr);
}

// What the sheets of the page font did during a scroll.
struct SheetUse {
    std::size_t peak = 0;       // the most bytes they held after a frame
    bool droppedFirst = false;  // at the bottom, the first glyph was no longer ready
};

// Every frame of the page while it scrolls down a few rows at a time and
// back up again, with the page font's sheets limited to `budget` bytes.
std::vector<std::vector<Uint32>> scrollFrames(const std::string& page, std::size_t budget,
                                              SheetUse& use) {
    test::resetState();
    settings.font = FontSetting{FontType::ttf, test::dejaVuSansMono, 16};
    OffscreenCanvas canvas(320, 200);
    EXPECT_TRUE(canvas.ok());
    pageFont->sheetBudget = budget;
    pageState = {"a.txt", "text/plain", page};
    needsLayout = glyphCheckPending = true;
    installDocument();
    const int end = int(rowCount(documentIndex().rows)) * cellHeight;
    std::vector<int> positions;
    for (int y = 0; y < end; y += 5 * cellHeight) {
        positions.push_back(y);
    }
    positions.insert(positions.end(), positions.rbegin(), positions.rend());
    std::vector<std::vector<Uint32>> frames;
    use = {};
    for (int y : positions) {
        scrollY = y;
        needsRedraw = true;
        testing::internal::CaptureStdout();
        paintPage();
        testing::internal::GetCapturedStdout();
        frames.push_back(canvas.pixels());
        use.peak = std::max(use.peak, pageFont->sheetBytes);
        if (y + 5 * cellHeight >= end) {
            use.droppedFirst = use.droppedFirst || !glyphReady(*pageFont, 0x4E00);
        }
    }
    return frames;
}

// With a budget of three small sheets, a page of 3,000 ideographs drops and
// rasterises glyphs again as it scrolls; every frame still shows all its
// glyphs, the same pixels as with room for all of them.
TEST_F(TrueTypeShell, EveryFrameOfAScrollDrawsItsGlyphsWithinTheBudget) {
    std::u32string text;
    for (int i = 0; i < 3000; ++i) {
        text += char32_t(0x4E00 + i);
        text += i % 40 == 39 ? U"\n" : U"";
    }
    std::string page;
    appendUtf8(page, text);
    const std::size_t sheet = 256 * 256 * 4;
    SheetUse use;
    std::vector<std::vector<Uint32>> limited = scrollFrames(page, 3 * sheet, use);
    EXPECT_LE(use.peak, 3 * sheet);
    EXPECT_TRUE(use.droppedFirst);
    std::vector<std::vector<Uint32>> roomy = scrollFrames(page, 100 * sheet, use);
    EXPECT_GT(use.peak, 3 * sheet);
    EXPECT_FALSE(use.droppedFirst);
    ASSERT_EQ(limited.size(), roomy.size());
    for (std::size_t frame = 0; frame < limited.size(); ++frame) {
        EXPECT_TRUE(limited[frame] == roomy[frame]) << "frame " << frame;
    }
}

// A copy of DejaVu Sans Mono whose em is 16 units and whose line is two, so
// that at an em of 32 pixels every glyph is thousands of pixels high on a
// line of four: each is refused before it is rasterised. Start-up, a page of
// every code point of the font scrolled through, the status line and the
// prompt bar all go through the usual paths; a regression would show as
// this test's time-out.
TEST_F(TrueTypeShell, AFontOfAbsurdOutlinesDrawsWithoutRasterisingThem) {
    std::vector<unsigned char> bytes = test::readBytes(test::dejaVuSansMono);
    ASSERT_TRUE(test::setTableField(bytes, "head", 18, 16));  // units per em
    ASSERT_TRUE(test::setTableField(bytes, "hhea", 4, 1));    // ascender
    ASSERT_TRUE(test::setTableField(bytes, "hhea", 6, -1));   // descender
    ASSERT_TRUE(test::setTableField(bytes, "hhea", 8, 0));    // line gap
    test::TempFile font(bytes);
    settings.font = FontSetting{FontType::ttf, font.path(), 32};
    testing::internal::CaptureStderr();
    OffscreenCanvas canvas(1280, 960);
    ASSERT_TRUE(canvas.ok());
    ASSERT_TRUE(pageFont->isTrueType);
    EXPECT_EQ(cellHeight, 4) << "the font's line, the accents refused";
    EXPECT_LE(cellWidth, 8 * 32) << "an advance of thousands of pixels is not the cell";
    const int columns = windowWidth / cellWidth;

    std::string page;
    FT_Face face = pageFont->faces.front()->face;
    FT_UInt glyph = 0;
    int column = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(face, c, &glyph)) {
        if (c >= 0x20) {
            appendUtf8(page, std::u32string(1, char32_t(c)));
            page += ++column % columns == 0 ? "\n" : "";
        }
    }
    pageState = {"a.txt", "text/plain", page};
    needsLayout = true;
    installDocument();
    testing::internal::CaptureStdout();
    const std::size_t rows = rowCount(documentIndex().rows);
    ASSERT_GT(rows, 3000u / std::size_t(columns));
    for (scrollY = 0; std::size_t(scrollY / cellHeight) < rows; scrollY += viewportHeight) {
        needsRedraw = true;
        paintPage();
    }
    paintStatusLine({0, 0}, "Abc caf\xC3\xA9");
    openPrompt("Abc");
    paintPromptBar();
    closePrompt();
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("far larger than the text"));

    ASSERT_GT(pageFont->glyphMap.size(), 3000u);
    for (FontAtlas* atlas : {pageFont, statusFont}) {
        ASSERT_TRUE(atlas->glyphMap.contains(U'A'));
        EXPECT_TRUE(atlas->glyphMap.at(U'A')->refused);
        // Only the box-drawing characters, drawn by the program, have images.
        for (const auto& [c, g] : atlas->glyphMap) {
            ASSERT_TRUE(g->refused || g->empty || g->face == drawnBoxFace) << std::hex << c;
        }
    }
}

TEST_F(TrueTypeShell, CtrlZeroReturnsToTheConfiguredCellWithTheBuiltInFontToo) {
    settings.font.reset();
    settings.charSize = std::pair{10, 20};
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_PLUS;
    event.key.keysym.mod = KMOD_LCTRL;
    handleKeyDown(event.key);
    handleKeyDown(event.key);
    EXPECT_EQ(cellWidth, 40);
    event.key.keysym.sym = SDLK_0;
    needsLayout = false;
    handleKeyDown(event.key);
    EXPECT_EQ(cellWidth, 10);
    EXPECT_EQ(cellHeight, 20);
    EXPECT_TRUE(needsLayout);
}

TEST_F(TrueTypeShell, APromptFontWhoseFileBrokeDrawsNoText) {
    test::TempFile file(test::readBytes(test::dejaVuSansMono));
    settings.font = FontSetting{FontType::ttf, file.path(), 16};
    OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    ASSERT_EQ(promptFont->kind, AtlasKind::Streaming);
    file.write(std::vector<unsigned char>(100, 1));

    statusFgColor = orange;
    statusBgColor = black;
    openPrompt("Hi");
    EXPECT_TRUE(promptActive);
    EXPECT_FALSE(promptFont->streaming);
    paintPromptBar();
    // No text, only the caret after its two cells.
    const int caret = 2 * cellWidth;
    EXPECT_EQ(inkIn(canvas, {0, 0, caret, 16}, orange, black).background, caret * 16);
    EXPECT_EQ(inkIn(canvas, {caret, 0, cellWidth, 16}, orange, black).full, cellWidth * 16);
    EXPECT_EQ(inkIn(canvas, {caret + cellWidth, 0, 320 - caret - cellWidth, 16}, orange, black)
                  .background,
              (320 - caret - cellWidth) * 16);
    closePrompt();
}

}  // namespace
}  // namespace quillmoss
