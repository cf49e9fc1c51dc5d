// Tests of the sheets of static atlases: packing, the sheet budget and what
// it drops, clipping glyphs to their cell, and the outline guard.

#include "text/glyph_sheet.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <set>

#include "app/fonts.h"
#include "app/shell.h"
#include "support/offscreen_canvas.h"
#include "text/font_fixtures.h"
#include "text/truetype_font.h"

namespace quillmoss {
namespace {

AtlasGlyph sized(int width, int height) {
    AtlasGlyph g;
    g.width = width;
    g.height = height;
    return g;
}

bool overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.page == b.page && a.atlasX < b.atlasX + b.width && b.atlasX < a.atlasX + a.width &&
           a.atlasY < b.atlasY + b.height && b.atlasY < a.atlasY + a.height;
}

// Runs a batch, keeping its statistics line off the test's output.
bool quietBatch(FontAtlas& atlas, std::u32string_view shown, std::u32string_view ahead = {}) {
    testing::internal::CaptureStdout();
    bool result = ensureGlyphs(atlas, shown, ahead);
    testing::internal::GetCapturedStdout();
    return result;
}

std::u32string range(char32_t first, int count) {
    std::u32string text;
    for (int i = 0; i < count; ++i) {
        text += char32_t(first + char32_t(i));
    }
    return text;
}

// The bytes of the sheet textures the atlas holds, from the textures
// themselves.
std::size_t textureBytes(const FontAtlas& atlas) {
    std::size_t bytes = 0;
    for (const GlyphPage& page : atlas.pages) {
        int w = 0, h = 0;
        if (page.texture && SDL_QueryTexture(page.texture, nullptr, nullptr, &w, &h) == 0) {
            bytes += std::size_t(w) * std::size_t(h) * 4;
        }
    }
    return bytes;
}

TEST(GlyphSheet, AnImageEndingAtTheRowLimitStartsANewRow) {
    // Tallest first, as batches place them; the tallest image of a row sets
    // where the next row starts.
    std::vector<AtlasGlyph> glyphs = {sized(1000, 30), sized(1000, 20), sized(5, 12), sized(47, 10),
                                      sized(1, 10)};
    ShelfCursor cursor;
    for (AtlasGlyph& g : glyphs) {
        ASSERT_TRUE(shelfPlace(cursor, sheetRowLimit, sheetRowLimit, g));
    }
    EXPECT_EQ(glyphs[0].atlasX, 0);
    EXPECT_EQ(glyphs[1].atlasX, 1000);
    EXPECT_EQ(glyphs[2].atlasX, 2000);  // ends at 2005
    EXPECT_EQ(glyphs[2].atlasY, 0);
    EXPECT_EQ(glyphs[3].atlasX, 0) << "2005 + 47 reaches the limit";
    EXPECT_EQ(glyphs[3].atlasY, 30);
    EXPECT_EQ(glyphs[4].atlasX, 47) << "the next glyph follows at its right edge";
    EXPECT_EQ(glyphs[4].atlasY, 30);

    std::vector<AtlasGlyph> exact = {sized(1024, 8), sized(1023, 8), sized(1, 8), sized(1, 8)};
    ShelfCursor fresh;
    for (AtlasGlyph& g : exact) {
        ASSERT_TRUE(shelfPlace(fresh, sheetRowLimit, sheetRowLimit, g));
    }
    EXPECT_EQ(exact[2].atlasX, 0) << "an image ending exactly at 2048 starts a new row";
    EXPECT_EQ(exact[2].atlasY, 8);
    EXPECT_EQ(exact[3].atlasX, 1);
}

TEST(GlyphSheet, LaterImagesContinueTheShelvesUntilThePageIsFull) {
    ShelfCursor cursor;
    AtlasGlyph first[] = {sized(10, 20), sized(10, 20)};
    for (AtlasGlyph& g : first) {
        ASSERT_TRUE(shelfPlace(cursor, 64, 48, g));
    }
    // A lower glyph joins the row; a taller one opens a row below it.
    AtlasGlyph lower = sized(10, 12);
    ASSERT_TRUE(shelfPlace(cursor, 64, 48, lower));
    EXPECT_EQ(lower.atlasX, 20);
    EXPECT_EQ(lower.atlasY, 0);
    AtlasGlyph taller = sized(10, 25);
    ASSERT_TRUE(shelfPlace(cursor, 64, 48, taller));
    EXPECT_EQ(taller.atlasX, 0);
    EXPECT_EQ(taller.atlasY, 20);
    AtlasGlyph beside = sized(10, 24);
    ASSERT_TRUE(shelfPlace(cursor, 64, 48, beside));
    EXPECT_EQ(beside.atlasX, 10);
    EXPECT_EQ(beside.atlasY, 20);

    // What would pass the page's height, or is wider than it, does not fit
    // and leaves the cursor where it was.
    const ShelfCursor before = cursor;
    for (AtlasGlyph g : {sized(10, 26), sized(64, 5), sized(5, 50)}) {
        EXPECT_FALSE(shelfPlace(cursor, 64, 48, g)) << g.width << "x" << g.height;
        EXPECT_EQ(cursor.x, before.x);
        EXPECT_EQ(cursor.rowTop, before.rowTop);
        EXPECT_EQ(cursor.rowHeight, before.rowHeight);
    }
}

class GlyphSheets : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(canvas.ok()); }

    std::unique_ptr<FontAtlas> load(const std::string& font, int size) {
        std::unique_ptr<FontAtlas> atlas = loadTrueTypeFont(font, size);
        EXPECT_NE(atlas, nullptr);
        return atlas;
    }

    // The pixels of the canvas after drawing the text, one cell of the
    // glyph box's size per code point, on black.
    std::vector<Uint32> drawn(FontAtlas& atlas, std::u32string_view text, GlyphBox cell) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        setTextColor(atlas, {255, 255, 255, 255});
        int x = 0, y = 0;
        for (char32_t c : text) {
            drawCell(atlas, c, x, y);
            x += cell.width;
            if (x + cell.width > 320) {
                x = 0;
                y += cell.height;
            }
        }
        return canvas.pixels();
    }

    test::OffscreenCanvas canvas{320, 240};
};

TEST_F(GlyphSheets, ALargeBatchFillsSheetsWithoutOverlaps) {
    std::unique_ptr<FontAtlas> atlas = load(test::dejaVuSansMono, 60);
    ASSERT_TRUE(quietBatch(*atlas, range(0x21, 0x250 - 0x21)));

    std::vector<const AtlasGlyph*> images;
    for (const AtlasGlyph& g : atlas->glyphs) {
        if (g.glyphIndex != 0 && g.width > 0 && g.height > 0) {
            images.push_back(&g);
        }
    }
    ASSERT_GT(images.size(), 400u);
    int rows = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const AtlasGlyph& g = *images[i];
        ASSERT_TRUE(g.ready);
        ASSERT_GE(g.page, 0);
        const GlyphPage& page = atlas->pages[std::size_t(g.page)];
        ASSERT_NE(page.texture, nullptr);
        EXPECT_LT(g.atlasX + g.width, page.side);
        EXPECT_LE(g.atlasY + g.height, page.side);
        rows += g.atlasX == 0;
        for (std::size_t k = i + 1; k < images.size(); ++k) {
            ASSERT_FALSE(overlap(g, *images[k]))
                << g.glyphIndex << " and " << images[k]->glyphIndex;
        }
    }
    EXPECT_GT(rows, 5);
    EXPECT_GT(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->sheetBytes, textureBytes(*atlas));
}

TEST_F(GlyphSheets, SmallFontsGetSmallSheets) {
    // A page of ASCII at a usual size fits one small sheet.
    std::unique_ptr<FontAtlas> atlas = load(test::dejaVuSansMono, 16);
    setGlyphBox(*atlas, 9, 16);
    ASSERT_TRUE(quietBatch(*atlas, range(0x20, 95)));
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->pages[0].side, 256);
    EXPECT_EQ(atlas->sheetBytes, 256u * 256 * 4);
}

// Ahead text takes what the budget leaves; the text about to be shown takes
// the sheets of older batches, and more only when it needs more itself.
TEST_F(GlyphSheets, TheSheetsStayWithinTheBudget) {
    std::unique_ptr<FontAtlas> atlas = load(test::wqyCollection, 32);
    setGlyphBox(*atlas, 32, 32);
    const std::size_t sheet = 256u * 256 * 4;
    atlas->sheetBudget = 3 * sheet;
    for (int batch = 0; batch < 8; ++batch) {
        std::u32string shown = range(char32_t(0x4E00 + batch * 40), 40);
        std::u32string ahead = range(char32_t(0x5E00 + batch * 400), 400);
        quietBatch(*atlas, shown, ahead);
        EXPECT_LE(atlas->sheetBytes, atlas->sheetBudget) << "batch " << batch;
        EXPECT_EQ(atlas->sheetBytes, textureBytes(*atlas));
        for (char32_t c : shown) {
            ASSERT_TRUE(glyphReady(*atlas, c)) << "batch " << batch;
        }
    }
    // Ahead text never passes the budget, however long.
    quietBatch(*atlas, {}, range(0x6E00, 3000));
    EXPECT_LE(atlas->sheetBytes, atlas->sheetBudget);
    EXPECT_FALSE(glyphReady(*atlas, 0x6E00 + 2999)) << "left out";

    // Shown text that needs more than the budget gets it, and the next batch
    // is back within it.
    std::u32string screen = range(0x7000, 400);
    quietBatch(*atlas, screen);
    EXPECT_GT(atlas->sheetBytes, atlas->sheetBudget);
    for (char32_t c : screen) {
        ASSERT_TRUE(glyphReady(*atlas, c));
    }
    quietBatch(*atlas, range(0x4E00, 10));
    EXPECT_LE(atlas->sheetBytes, atlas->sheetBudget);
    EXPECT_EQ(atlas->sheetBytes, textureBytes(*atlas));
}

TEST_F(GlyphSheets, ADroppedGlyphIsRasterisedAgainToTheSamePixels) {
    std::unique_ptr<FontAtlas> atlas = load(test::wqyCollection, 24);
    const GlyphBox cell{24, 24};
    setGlyphBox(*atlas, cell.width, cell.height);
    atlas->sheetBudget = 2u * 256 * 256 * 4;
    const std::u32string text = U"Ab\u4E00\u4E8C\u4E09\u56DB\u00E9";
    ASSERT_TRUE(quietBatch(*atlas, text));
    const std::vector<Uint32> first = drawn(*atlas, text, cell);
    const AtlasGlyph* a = atlas->glyphMap.at(U'A');

    // Other text fills the budget until the first text's sheet is dropped.
    for (int batch = 0; a->ready && batch < 20; ++batch) {
        quietBatch(*atlas, range(char32_t(0x5000 + batch * 300), 300));
    }
    ASSERT_FALSE(a->ready);
    EXPECT_EQ(a->page, -1);
    EXPECT_EQ(drawn(*atlas, U"A", cell), drawn(*atlas, U" ", cell)) << "nothing to draw from";
    EXPECT_FALSE(glyphReady(*atlas, U'A'));

    testing::internal::CaptureStdout();
    EXPECT_TRUE(ensureGlyphs(*atlas, text));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "") << "a batch like any other";
    EXPECT_TRUE(a->ready);
    EXPECT_EQ(drawn(*atlas, text, cell), first);
}

TEST_F(GlyphSheets, AGlyphLargerThanItsCellsIsClippedToThem) {
    // An ideograph is wider than a cell of DejaVu Sans Mono, and Ǻ reaches
    // past the top of a short cell; the bar of U+2502, drawn by the program,
    // fills the cell however short.
    std::unique_ptr<FontAtlas> atlas = load(test::dejaVuSansMono, 16);
    setGlyphBox(*atlas, 9, 12);
    const std::u32string text = U"\u4E00\u01FA\u2502";
    quietBatch(*atlas, text);
    for (char32_t c : text) {
        const AtlasGlyph& g = *atlas->glyphMap.at(c);
        EXPECT_GE(g.offsetY, 0);
        EXPECT_LE(g.offsetY + g.height, 12) << "the cell's rows only";
        EXPECT_GE(g.offsetX, -9) << "from a cell left of the origin";
        EXPECT_LE(g.offsetX + g.width, 27) << "to three cells right of it";
    }
    EXPECT_EQ(atlas->glyphMap.at(0x2502)->height, 12);
    // Drawn into cells at (20, 10): ink inside them, none outside. The
    // ideograph once in one cell and once in two; Ǻ and the bar in one.
    auto inkOutside = [&](int ideographCells) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        setTextColor(*atlas, {255, 255, 255, 255});
        const char32_t ideograph = 0x4E00;
        drawCluster(*atlas, std::u32string_view(&ideograph, 1), ideographCells, 20, 10);
        drawCell(*atlas, 0x01FA, 60, 10);
        drawCell(*atlas, 0x2502, 80, 10);
        const std::vector<Uint32> pixels = canvas.pixels();
        int inside = 0, outside = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                bool lit = (pixels[std::size_t(y * 320 + x)] & 0xFFFFFF) != 0;
                bool inCell = y >= 10 && y < 22 &&
                              ((x >= 20 && x < 20 + 9 * ideographCells) || (x >= 60 && x < 69) ||
                               (x >= 80 && x < 89));
                (inCell ? inside : outside) += lit;
            }
        }
        EXPECT_GT(inside, 30);
        return outside;
    };
    cellWidth = 9;
    cellHeight = 12;
    EXPECT_EQ(inkOutside(1), 0);
    EXPECT_EQ(inkOutside(2), 0);
}

// An outline made of the given points, each its own line segment.
struct TestOutline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    FT_Outline outline{};

    TestOutline(std::vector<FT_Vector> at, int contours) : points(std::move(at)) {
        tags.assign(points.size(), FT_CURVE_TAG_ON);
        for (int c = 0; c < contours; ++c) {
            ends.push_back(short(
                std::min<std::size_t>(points.size() - 1, (c + 1) * points.size() / contours - 1)));
        }
        outline.n_points = short(points.size());
        outline.n_contours = short(ends.size());
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = ends.data();
    }
};

std::vector<FT_Vector> square(FT_Pos left, FT_Pos bottom, FT_Pos side, int points = 4) {
    std::vector<FT_Vector> out;
    for (int i = 0; i < points; ++i) {
        FT_Pos t = side * (i % 4 == 1 || i % 4 == 2);
        FT_Pos u = side * (i % 4 >= 2);
        out.push_back({left + t, bottom + u});
    }
    return out;
}

TEST(OutlineGuard, RefusesOutlinesAbsurdForTheSize) {
    constexpr FT_Pos px = 64;  // 26.6
    struct {
        const char* what;
        std::vector<FT_Vector> points;
        int contours;
        float pixelHeight;
        bool fits;
    } cases[] = {
        {"a glyph of its size", square(1 * px, 0, 12 * px), 1, 16, true},
        {"four lines wide", square(-8 * px, -16 * px, 64 * px), 1, 16, true},
        {"reaching exactly eight lines", square(0, 0, 128 * px), 1, 16, true},
        {"one pixel past them", square(0, 0, 129 * px), 1, 16, false},
        {"a point far below", {{0, 0}, {8 * px, 0}, {0, -5000 * px}}, 1, 16, false},
        {"small but far to the left", square(-20000 * px, 0, 10 * px), 1, 16, false},
        {"at a tiny size, eight pixels a line", square(0, 0, 60 * px), 1, 2, true},
        {"at a large size", square(0, 0, 700 * px), 1, 96, true},
        {"as many points as allowed", square(0, 0, 10 * px, maxOutlinePoints), 1, 16, true},
        {"one point more", square(0, 0, 10 * px, maxOutlinePoints + 1), 1, 16, false},
        {"too many contours", square(0, 0, 10 * px, 2 * (maxOutlineContours + 1)),
         maxOutlineContours + 1, 16, false},
    };
    for (auto& c : cases) {
        TestOutline outline(c.points, c.contours);
        EXPECT_EQ(outlineFitsSize(outline.outline, c.pixelHeight), c.fits) << c.what;
    }
}

}  // namespace
}  // namespace quillmoss
