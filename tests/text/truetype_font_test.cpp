// Tests of static TrueType atlases: geometry, loading, batches, fallback
// fonts, the cell and new heights.

#include "text/truetype_font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/fonts.h"
#include "app/shell.h"
#include "doc/cell_limits.h"
#include "support/offscreen_canvas.h"
#include "text/bitmap_font.h"
#include "text/font_fixtures.h"
#include "text/glyph_sheet.h"
#include "text/streaming_font.h"

namespace quillmoss {
namespace {

using testing::MatchesRegex;
using Bytes = std::vector<unsigned char>;

// Runs a batch and returns what it printed.
std::string batchOutput(FontAtlas& atlas, std::u32string_view text, bool* result = nullptr) {
    testing::internal::CaptureStdout();
    bool r = ensureGlyphs(atlas, text);
    if (result) {
        *result = r;
    }
    return testing::internal::GetCapturedStdout();
}

bool sameMeasurements(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.glyphIndex == b.glyphIndex && a.face == b.face && a.offsetX == b.offsetX &&
           a.offsetY == b.offsetY && a.advance == b.advance && a.empty == b.empty &&
           a.width == b.width && a.height == b.height;
}

bool overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.page == b.page && a.atlasX < b.atlasX + b.width && b.atlasX < a.atlasX + a.width &&
           a.atlasY < b.atlasY + b.height && b.atlasY < a.atlasY + a.height;
}

// The size is the em; the line is the font's, in whole pixels.
TEST(TrueTypeGeometry, TheEmIsTheSizeAndTheLineIsRoundedUp) {
    struct {
        const char* what;
        int ascender, descender, line, unitsPerEm;
        float em;
        FontGeometry expected;  // ascent, descent, line height, baseline row
    } cases[] = {
        {"no gap", 800, -200, 1000, 1000, 16, {13, 4, 17, 13}},
        {"a gap, split above and below", 800, -200, 1200, 1000, 16, {13, 4, 20, 14}},
        {"DejaVu Sans Mono", 1901, -483, 2384, 2048, 16, {15, 4, 19, 15}},
        {"whole pixels stay whole", 750, -250, 1000, 1000, 16, {12, 4, 16, 12}},
        {"a line shorter than ascent and descent", 900, -300, 1000, 1000, 10, {9, 3, 12, 9}},
        {"at the smallest size", 800, -200, 1000, 1000, 1, {1, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        FontGeometry g = fontGeometry(c.ascender, c.descender, c.line, c.unitsPerEm, c.em);
        EXPECT_EQ(g.ascent, c.expected.ascent) << c.what;
        EXPECT_EQ(g.descent, c.expected.descent) << c.what;
        EXPECT_EQ(g.lineHeight, c.expected.lineHeight) << c.what;
        EXPECT_EQ(g.baselineRow, c.expected.baselineRow) << c.what;
    }
}

class TrueTypeFont : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.ok());
        fonts.clear();
        atlas = loadTrueTypeFont(test::dejaVuSansMono, 16);
        ASSERT_NE(atlas, nullptr);
    }

    test::OffscreenCanvas canvas{64, 64};
    // Freed before the canvas's renderer.
    std::unique_ptr<FontAtlas> atlas;
};

TEST_F(TrueTypeFont, LoadingGivesAnEmptyStaticAtlasWithItsFaceOpen) {
    EXPECT_TRUE(fonts.empty()) << "the caller owns the atlas";
    EXPECT_EQ(atlas->kind, AtlasKind::Static);
    EXPECT_TRUE(atlas->isTrueType);
    EXPECT_FALSE(atlas->isBitmap);
    EXPECT_EQ(atlas->fontPath.path, test::dejaVuSansMono);
    EXPECT_EQ(atlas->pixelHeight, 16.0f);
    ASSERT_EQ(atlas->faces.size(), 1u);
    EXPECT_EQ(atlas->faces[0]->face->num_glyphs, 3377);
    EXPECT_TRUE(atlas->glyphMap.empty());
    EXPECT_TRUE(atlas->pages.empty());
    GlyphDraw draw;
    EXPECT_FALSE(lookupGlyph(*atlas, U'A', draw)) << "nothing is drawn before a batch";

    EXPECT_EQ(loadTrueTypeFont("/nonexistent.ttf", 16), nullptr);
    test::TempFile notAFont(Bytes(2000, 'x'));
    EXPECT_EQ(loadTrueTypeFont(notAFont.path(), 16), nullptr);
    test::TempFile empty(Bytes{});
    EXPECT_EQ(loadTrueTypeFont(empty.path(), 16), nullptr);
    EXPECT_EQ(loadTrueTypeFont(test::dejaVuSansMono, 0), nullptr);
    EXPECT_EQ(loadTrueTypeFont(test::dejaVuSansMono, maxCellSize + 1), nullptr);
    EXPECT_TRUE(fonts.empty());
}

// CFF outlines and the faces of a collection load like TrueType outlines.
TEST_F(TrueTypeFont, OpenTypeCffFontsAndCollectionsLoad) {
    struct {
        std::string name;
        bool loads;
    } cases[] = {
        {test::nimbusMonoOtf, true},         {test::wqyCollection, true},
        {test::wqyCollection + ":1", true},  {test::wqyCollection + ":7", false},
        {test::dejaVuSansMono + ":0", true}, {test::dejaVuSansMono + ":x", false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<FontAtlas> font = loadTrueTypeFont(c.name, 16);
        ASSERT_EQ(font != nullptr, c.loads) << c.name;
        if (!font) {
            continue;
        }
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ensureGlyphs(*font, U"AW"));
        testing::internal::GetCapturedStdout();
        const AtlasGlyph* a = font->glyphMap.at(U'A');
        EXPECT_EQ(a->face, 0) << c.name;
        EXPECT_GT(a->width, 4) << c.name;
        EXPECT_GT(a->height, 6) << c.name;
        GlyphDraw draw;
        ASSERT_TRUE(lookupGlyph(*font, U'W', draw));
        EXPECT_NE(draw.texture, nullptr);
    }
    std::unique_ptr<FontAtlas> second = loadTrueTypeFont(test::wqyCollection + ":1", 16);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fontPath.faceIndex, 1);
    EXPECT_STRNE(second->faces[0]->face->family_name, "") << "a face of its own";
}

TEST_F(TrueTypeFont, AFileLargerThan64MiBIsRefusedBeforeItIsRead) {
    std::string path = testing::TempDir() + "/quillmoss-huge-font.ttf";
    { std::ofstream out(path, std::ios::binary); }
    std::filesystem::resize_file(path, maxFontFileBytes + 1);  // sparse: nothing to read
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadTrueTypeFont(path, 16), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Ignoring font " + path + ": larger than 64 MiB\n");
    std::filesystem::remove(path);
}

TEST_F(TrueTypeFont, ABatchMapsTheMissingCodePointsAndPrintsStatistics) {
    bool result = false;
    EXPECT_THAT(batchOutput(*atlas, U"Hello World\n", &result),
                MatchesRegex("8/3377 0%  [0-9]+ ms\n"));
    EXPECT_TRUE(result);
    EXPECT_EQ(atlas->glyphMap.size(), 8u) << "H e l o space W r d; the line end never counts";
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_NE(atlas->pages[0].texture, nullptr);

    GlyphDraw draw;
    ASSERT_TRUE(lookupGlyph(*atlas, U'H', draw));
    const AtlasGlyph& h = *atlas->glyphMap.at(U'H');
    EXPECT_EQ(draw.src.x, h.atlasX);
    EXPECT_EQ(draw.src.w, h.width);
    EXPECT_EQ(draw.dst.y, h.offsetY);
    EXPECT_FALSE(draw.stretchToCell);
    EXPECT_EQ(draw.texture, atlas->pages[0].texture);
    // 'H' stands on the baseline: row 15 of the 19-pixel line of DejaVu
    // Sans Mono at an em of 16, and its hinted stems are whole pixels:
    // 12 rows high, without a grey row above.
    EXPECT_EQ(h.offsetY + h.height, 15);
    EXPECT_EQ(h.height, 12);
    EXPECT_EQ(h.advance, 10);

    // A space has no outline: mapped, no image.
    const AtlasGlyph& space = *atlas->glyphMap.at(U' ');
    EXPECT_TRUE(space.empty);
    ASSERT_TRUE(lookupGlyph(*atlas, U' ', draw));
    EXPECT_EQ(draw.src.w * draw.src.h, 0);
}

TEST_F(TrueTypeFont, ASecondPageOfKnownCharactersDoesNothing) {
    batchOutput(*atlas, U"Hello");
    const AtlasGlyph before = *atlas->glyphMap.at(U'H');
    bool result = true;
    for (std::u32string_view page : {U"olleH", U"Hello\n\nHello\t\r", U""}) {
        EXPECT_EQ(batchOutput(*atlas, page, &result), "");
        EXPECT_FALSE(result);
    }
    EXPECT_TRUE(sameMeasurements(*atlas->glyphMap.at(U'H'), before));
}

// The pixels the canvas shows after drawing one code point at its corner.
std::vector<Uint32> drawnAlone(const test::OffscreenCanvas& canvas, FontAtlas& atlas, char32_t c,
                               int cells = 1) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    setTextColor(atlas, {255, 255, 255, 255});
    drawCluster(atlas, std::u32string_view(&c, 1), cells, 0, 0);
    return canvas.pixels();
}

TEST_F(TrueTypeFont, ANewBatchKeepsTheImagesTheSheetHas) {
    batchOutput(*atlas, U"Hello");
    const AtlasGlyph h = *atlas->glyphMap.at(U'H');
    const std::vector<Uint32> hPixels = drawnAlone(canvas, *atlas, U'H');
    std::u32string more;
    for (char32_t c = 0xC0; c < 0x180; ++c) {
        more += c;
    }
    batchOutput(*atlas, more);
    const AtlasGlyph& after = *atlas->glyphMap.at(U'H');
    EXPECT_TRUE(after.ready);
    EXPECT_EQ(after.atlasX, h.atlasX);
    EXPECT_EQ(after.atlasY, h.atlasY);
    EXPECT_EQ(after.page, h.page);
    EXPECT_EQ(drawnAlone(canvas, *atlas, U'H'), hPixels);
    std::set<const AtlasGlyph*> images;
    for (const auto& [c, g] : atlas->glyphMap) {
        if (g->width > 0) {
            images.insert(g);
        }
    }
    for (const AtlasGlyph* a : images) {
        for (const AtlasGlyph* b : images) {
            EXPECT_TRUE(a == b || !overlap(*a, *b)) << a->glyphIndex << " " << b->glyphIndex;
        }
    }
}

TEST_F(TrueTypeFont, ACodePointTheFontLacksComesFromAFallbackFont) {
    // DejaVu has no ideographs; the CJK font of the test packages has them.
    EXPECT_THAT(batchOutput(*atlas, U"A\u4E00"), MatchesRegex("2/3377 0%  [0-9]+ ms\n"));
    const AtlasGlyph& ideograph = *atlas->glyphMap.at(0x4E00);
    EXPECT_GT(ideograph.face, 0);
    EXPECT_GT(ideograph.width, 8);
    EXPECT_LE(ideograph.offsetY + ideograph.height, 16) << "drawn into the same cell";
    std::string family = atlas->faces[std::size_t(ideograph.face)]->face->family_name;
    EXPECT_NE(family, "DejaVu Sans Mono");
    GlyphDraw draw;
    ASSERT_TRUE(lookupGlyph(*atlas, 0x4E00, draw));
    EXPECT_NE(draw.texture, nullptr);
    EXPECT_EQ(draw.src.w, ideograph.width);
}

TEST_F(TrueTypeFont, ACodePointNoFontHasDrawsTheReplacementGlyph) {
    // The last code point of the last private-use plane: in no font.
    bool result = false;
    EXPECT_THAT(batchOutput(*atlas, U"\U0010FFFD", &result),
                MatchesRegex("1/3377 0%  [0-9]+ ms\n"));
    EXPECT_TRUE(result);
    EXPECT_FALSE(atlas->glyphMap.contains(0x10FFFD));
    ASSERT_TRUE(atlas->glyphMap.contains(0xFFFD));
    GlyphDraw draw;
    ASSERT_TRUE(lookupGlyph(*atlas, 0x10FFFD, draw));
    EXPECT_EQ(draw.src.x, atlas->glyphMap.at(0xFFFD)->atlasX);
    EXPECT_EQ(batchOutput(*atlas, U"\U0010FFFD", &result), "") << "not looked for again";
    EXPECT_FALSE(result);
    batchOutput(*atlas, std::u32string{char32_t(0xFFFFFF80), char32_t(0x110000), 0x1FFFFF});
    EXPECT_EQ(atlas->glyphMap.size(), 1u);
}

TEST_F(TrueTypeFont, Utf8TextIsDecodedFirst) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ensureGlyphsUtf8(*atlas, "http://\xC3\xA9t\xC3\xA9/"));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), MatchesRegex("6/3377 0%  [0-9]+ ms\n"));
    EXPECT_TRUE(atlas->glyphMap.contains(0xE9));
    EXPECT_FALSE(ensureGlyphsUtf8(*atlas, ""));

    FontAtlas bitmap;
    int w, h;
    loadBitmapFont(bitmap, FontType::vga, w, h);
    EXPECT_TRUE(ensureGlyphsUtf8(bitmap, "\xE2\x82\xAC"));
    EXPECT_EQ(bitmap.glyphMap.size(), 267u);
}

TEST_F(TrueTypeFont, TheCellFollowsTheFont) {
    // DejaVu Sans Mono: '0' is 1233 units of a 2048-unit em, hinted to
    // whole pixels; the ascent 1901 and the descent 483, each rounded up.
    struct {
        std::string font;
        int size;
        std::pair<int, int> cell;
    } cases[] = {
        {test::dejaVuSansMono, 10, {6, 13}},
        {test::dejaVuSansMono, 12, {7, 15}},
        {test::dejaVuSansMono, 16, {10, 19}},
        {test::dejaVuSansMono, 24, {14, 29}},
        {test::liberationMono, 16, {10, 19}},
        // The acute of its É reaches half a pixel above its ascent.
        {test::notoMono, 16, {10, 20}},
        // Its line gap holds the ring of its Å.
        {test::nimbusMonoOtf, 16, {10, 20}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<FontAtlas> font = loadTrueTypeFont(c.font, c.size);
        ASSERT_NE(font, nullptr) << c.font;
        EXPECT_EQ(fontCellSize(*font), c.cell) << c.font << " " << c.size;
    }
    // A proportional font: the average advance of printable ASCII, between
    // its narrowest letters and its widest.
    std::unique_ptr<FontAtlas> sans = loadTrueTypeFont(test::dejaVuSans, 16);
    ASSERT_NE(sans, nullptr);
    auto [width, height] = fontCellSize(*sans);
    std::u32string ascii;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        ascii += c;
    }
    batchOutput(*sans, ascii);
    int sum = 0;
    for (char32_t c : ascii) {
        sum += sans->glyphMap.at(c)->advance;
    }
    EXPECT_NEAR(width, double(sum) / double(ascii.size()), 1.0);
    EXPECT_GT(width, sans->glyphMap.at(U'i')->advance);
    EXPECT_LT(width, sans->glyphMap.at(U'W')->advance);
    EXPECT_EQ(height, 19);
}

TEST_F(TrueTypeFont, ZoomRasterisesAgainAndZoomingBackRestoresTheMeasurements) {
    std::u32string ascii;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        ascii += c;
    }
    batchOutput(*atlas, ascii);
    const std::deque<AtlasGlyph> before = atlas->glyphs;
    const int hHeight = atlas->glyphMap.at(U'H')->height;

    testing::internal::CaptureStdout();
    setPixelHeight(*atlas, 32);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no statistics for a size change";
    EXPECT_EQ(atlas->pixelHeight, 32.0f);
    EXPECT_TRUE(atlas->pages.empty()) << "the next batch rasterises what it needs";
    EXPECT_FALSE(glyphReady(*atlas, U'H'));
    batchOutput(*atlas, ascii);
    ASSERT_FALSE(atlas->pages.empty());
    EXPECT_NE(atlas->pages[0].texture, nullptr);
    EXPECT_NEAR(atlas->glyphMap.at(U'H')->height, 2 * hHeight, 1);
    EXPECT_EQ(atlas->glyphMap.at(U'H')->advance, 19);
    EXPECT_TRUE(atlas->glyphMap.at(U' ')->empty);

    setPixelHeight(*atlas, 16);
    batchOutput(*atlas, ascii);
    ASSERT_EQ(atlas->glyphs.size(), before.size());
    for (std::size_t g = 0; g < before.size(); ++g) {
        EXPECT_TRUE(sameMeasurements(atlas->glyphs[g], before[g])) << "glyph " << g;
    }
    setPixelHeight(*atlas, 0);
    setPixelHeight(*atlas, -16);
    setPixelHeight(*atlas, 1 << 30);
    EXPECT_EQ(atlas->pixelHeight, 16.0f);
}

// More glyphs than one sheet texture holds go to further textures, none
// larger than the renderer takes; every one is drawn.
TEST_F(TrueTypeFont, ASheetPastTheLargestTextureGoesOnInANewOne) {
    std::unique_ptr<FontAtlas> cjk = loadTrueTypeFont(test::wqyCollection, 96);
    ASSERT_NE(cjk, nullptr);
    cjk->maxSheetWidth = cjk->maxSheetHeight = 512;
    std::u32string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 600; ++c) {
        text += c;
    }
    batchOutput(*cjk, text);
    ASSERT_EQ(cjk->glyphMap.size(), 600u);
    EXPECT_GT(cjk->pages.size(), 10u);
    std::vector<std::vector<const AtlasGlyph*>> byPage(cjk->pages.size());
    for (const auto& [c, g] : cjk->glyphMap) {
        ASSERT_GE(g->page, 0);
        ASSERT_GT(g->width * g->height, 0) << std::hex << c;
        byPage[std::size_t(g->page)].push_back(g);
    }
    for (std::size_t p = 0; p < cjk->pages.size(); ++p) {
        const GlyphPage& page = cjk->pages[p];
        ASSERT_NE(page.texture, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(page.texture, nullptr, nullptr, &w, &h);
        EXPECT_LE(w, 512);
        EXPECT_LE(h, 512);
        for (const AtlasGlyph* g : byPage[p]) {
            EXPECT_LE(g->atlasX + g->width, w);
            EXPECT_LE(g->atlasY + g->height, h);
            for (const AtlasGlyph* other : byPage[p]) {
                ASSERT_TRUE(g == other || !overlap(*g, *other));
            }
        }
    }
    // Ideographs from the first and the last texture read back as ink, in
    // their two cells.
    test::OffscreenCanvas big(96, 96);
    ASSERT_TRUE(big.ok());
    cellWidth = 48;
    cellHeight = 96;
    std::unique_ptr<FontAtlas> again = loadTrueTypeFont(test::wqyCollection, 96);
    again->maxSheetWidth = again->maxSheetHeight = 512;
    batchOutput(*again, text);
    for (char32_t c : {text.front(), text.back()}) {
        int lit = 0;
        for (Uint32 p : drawnAlone(big, *again, c, 2)) {
            lit += (p & 0xFFFFFF) != 0;
        }
        EXPECT_GT(lit, 200) << std::hex << std::uint32_t(c);
    }
    EXPECT_NE(again->glyphMap.at(text.front())->page, again->glyphMap.at(text.back())->page);
}

TEST(PixelHeight, BitmapAndStreamingFonts) {
    FontAtlas bitmap;
    int w, h;
    loadBitmapFont(bitmap, FontType::vga, w, h);
    setPixelHeight(bitmap, 32);
    EXPECT_EQ(bitmap.pixelHeight, 16.0f);
    EXPECT_EQ(bitmap.bitmapCellHeight, 16);

    std::unique_ptr<FontAtlas> streaming = createStreamingFont(test::dejaVuSansMono, 16);
    setPixelHeight(*streaming, 32);
    EXPECT_EQ(streaming->pixelHeight, 32.0f);
}

}  // namespace
}  // namespace quillmoss
