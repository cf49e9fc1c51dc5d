// Tests of packing glyph images into a static atlas sheet.

#include "text/glyph_sheet.h"

#include <gtest/gtest.h>

#include "app/fonts.h"
#include "app/shell.h"
#include "support/offscreen_canvas.h"
#include "text/font_fixtures.h"
#include "text/truetype_font.h"

namespace quillmoss {
namespace {

std::vector<AtlasGlyph*> pointers(std::vector<AtlasGlyph>& glyphs) {
    std::vector<AtlasGlyph*> out;
    for (AtlasGlyph& g : glyphs) {
        out.push_back(&g);
    }
    return out;
}

AtlasGlyph sized(int width, int height) {
    AtlasGlyph g;
    g.width = width;
    g.height = height;
    return g;
}

bool overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.atlasX < b.atlasX + b.width && b.atlasX < a.atlasX + a.width &&
           a.atlasY < b.atlasY + b.height && b.atlasY < a.atlasY + a.height;
}

TEST(GlyphSheet, AnImageEndingAtTheRowLimitStartsANewRow) {
    // Tallest first; the tallest image of a row sets where the next row
    // starts.
    std::vector<AtlasGlyph> glyphs = {sized(1000, 20), sized(1000, 30), sized(47, 10), sized(1, 10),
                                      sized(5, 12)};
    std::vector<AtlasGlyph*> order = pointers(glyphs);
    ShelfCursor cursor;
    packGlyphs(cursor, sheetRowLimit, sheetRowLimit, order);
    EXPECT_EQ(glyphs[1].atlasX, 0);  // 30 high
    EXPECT_EQ(glyphs[0].atlasX, 1000);
    EXPECT_EQ(glyphs[4].atlasX, 2000);  // 12 high: ends at 2005
    EXPECT_EQ(glyphs[4].atlasY, 0);
    EXPECT_EQ(glyphs[2].atlasX, 0) << "2005 + 47 reaches the limit";
    EXPECT_EQ(glyphs[2].atlasY, 30);
    EXPECT_EQ(glyphs[3].atlasX, 47) << "the next glyph follows at its right edge";
    EXPECT_EQ(glyphs[3].atlasY, 30);

    std::vector<AtlasGlyph> exact = {sized(1024, 8), sized(1023, 8), sized(1, 8), sized(1, 8)};
    std::vector<AtlasGlyph*> exactOrder = pointers(exact);
    ShelfCursor fresh;
    packGlyphs(fresh, sheetRowLimit, sheetRowLimit, exactOrder);
    EXPECT_EQ(exact[2].atlasX, 0) << "an image ending exactly at 2048 starts a new row";
    EXPECT_EQ(exact[2].atlasY, 8);
    EXPECT_EQ(exact[3].atlasX, 1);
}

TEST(GlyphSheet, LaterBatchesContinueTheShelvesAndOpenNewPages) {
    ShelfCursor cursor;
    std::vector<AtlasGlyph> first = {sized(10, 20), sized(10, 20)};
    std::vector<AtlasGlyph*> firstOrder = pointers(first);
    packGlyphs(cursor, 64, 48, firstOrder);
    // A lower glyph joins the row; a taller one opens a row below it; one
    // that passes the page's height opens a new page.
    std::vector<AtlasGlyph> lower = {sized(10, 12)};
    std::vector<AtlasGlyph*> lowerOrder = pointers(lower);
    packGlyphs(cursor, 64, 48, lowerOrder);
    EXPECT_EQ(lower[0].atlasX, 20);
    EXPECT_EQ(lower[0].atlasY, 0);
    std::vector<AtlasGlyph> taller = {sized(10, 24), sized(10, 25), sized(100, 5), sized(5, 50)};
    std::vector<AtlasGlyph*> tallerOrder = pointers(taller);
    packGlyphs(cursor, 64, 48, tallerOrder);
    EXPECT_EQ(taller[3].page, -1) << "taller than a page";
    EXPECT_EQ(taller[2].page, -1) << "wider than a page";
    EXPECT_EQ(taller[1].page, 0);
    EXPECT_EQ(taller[1].atlasX, 0);
    EXPECT_EQ(taller[1].atlasY, 20);
    EXPECT_EQ(taller[0].atlasX, 10);
    EXPECT_EQ(taller[0].atlasY, 20);
    std::vector<AtlasGlyph> next = {sized(10, 26)};
    std::vector<AtlasGlyph*> nextOrder = pointers(next);
    packGlyphs(cursor, 64, 48, nextOrder);
    EXPECT_EQ(next[0].page, 1);
    EXPECT_EQ(next[0].atlasX, 0);
    EXPECT_EQ(next[0].atlasY, 0);
}

TEST(GlyphSheet, ALargeBatchFillsSeveralRowsWithoutOverlaps) {
    test::OffscreenCanvas canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    std::unique_ptr<FontAtlas> atlas = loadTrueTypeFont(test::dejaVuSansMono, 60);
    ASSERT_NE(atlas, nullptr);
    std::u32string text;
    for (char32_t c = 0x21; c < 0x250; ++c) {
        text += c;
    }
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ensureGlyphs(*atlas, text));
    testing::internal::GetCapturedStdout();

    std::vector<const AtlasGlyph*> images;
    for (const AtlasGlyph& g : atlas->glyphs) {
        if (g.glyphIndex != 0 && !g.empty && g.width > 0 && g.height > 0) {
            images.push_back(&g);
        }
    }
    ASSERT_GT(images.size(), 400u);
    int rows = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_LT(images[i]->atlasX + images[i]->width, sheetRowLimit);
        rows += images[i]->atlasX == 0;
        for (std::size_t k = i + 1; k < images.size(); ++k) {
            ASSERT_FALSE(overlap(*images[i], *images[k]))
                << images[i]->glyphIndex << " and " << images[k]->glyphIndex;
        }
    }
    EXPECT_GT(rows, 5);
    int w = 0, h = 0;
    ASSERT_EQ(atlas->pages.size(), 1u);
    ASSERT_NE(atlas->pages[0].texture, nullptr);
    SDL_QueryTexture(atlas->pages[0].texture, nullptr, nullptr, &w, &h);
    EXPECT_LE(w, sheetRowLimit);
    for (const AtlasGlyph* g : images) {
        EXPECT_LE(g->atlasY + g->height, h);
    }
}

}  // namespace
}  // namespace quillmoss
