// Tests of static TrueType atlases: geometry, loading, batches and new heights.

#include "text/truetype_font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/fonts.h"
#include "doc/cell_limits.h"
#include "support/offscreen_canvas.h"
#include "text/bitmap_font.h"
#include "text/font_file.h"
#include "text/font_fixtures.h"
#include "text/streaming_font.h"

namespace quillmoss {
namespace {

using testing::MatchesRegex;
using Bytes = std::vector<unsigned char>;

stbtt_fontinfo& dejaVu() {
    static Bytes data = test::readBytes(test::dejaVuSansMono);
    static stbtt_fontinfo info = [] {
        stbtt_fontinfo font;
        EXPECT_TRUE(openFontData(data, font));
        return font;
    }();
    return info;
}

int glyphOf(char32_t c) {
    return stbtt_FindGlyphIndex(&dejaVu(), int(c));
}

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
    return a.glyphIndex == b.glyphIndex && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
           a.advance == b.advance && a.empty == b.empty && a.atlasX == b.atlasX &&
           a.atlasY == b.atlasY && a.width == b.width && a.height == b.height;
}

TEST(TrueTypeGeometry, TheLineGapIsPartOfThePixelHeight) {
    FontGeometry g = fontGeometry(800, -200, 0, 16);
    EXPECT_FLOAT_EQ(g.scale, 0.016f);
    EXPECT_EQ(g.halfGap, 0);
    EXPECT_FLOAT_EQ(g.baseline, 12.8f);

    FontGeometry gap = fontGeometry(800, -200, 200, 16);
    EXPECT_FLOAT_EQ(gap.scale, 16.0f / 1200);
    EXPECT_EQ(gap.halfGap, 1);  // int(200 x 0.0133 x 0.5)
    EXPECT_FLOAT_EQ(gap.baseline, 800 * (16.0f / 1200) + 1);
}

TEST(TrueTypeGeometry, MeasuringARealGlyph) {
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&dejaVu(), &ascent, &descent, &lineGap);
    ASSERT_EQ(ascent - descent + lineGap, 2384);
    FontGeometry g = fontGeometry(dejaVu(), 16);
    EXPECT_FLOAT_EQ(g.scale, 16.0f / 2384);
    EXPECT_FLOAT_EQ(g.baseline, 1901 * (16.0f / 2384));  // 12.76 pixels

    AtlasGlyph h;
    h.atlasX = 5;  // the sheet position is the packer's
    measureGlyph(dejaVu(), glyphOf(U'H'), g, h);
    int ix0, iy0, ix1, iy1;
    stbtt_GetGlyphBitmapBox(&dejaVu(), glyphOf(U'H'), g.scale, g.scale, &ix0, &iy0, &ix1, &iy1);
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&dejaVu(), glyphOf(U'H'), &advance, &bearing);
    EXPECT_EQ(h.glyphIndex, glyphOf(U'H'));
    EXPECT_EQ(h.width, ix1 - ix0);
    EXPECT_EQ(h.height, iy1 - iy0);
    EXPECT_EQ(h.offsetX, int(bearing * g.scale));
    EXPECT_EQ(h.offsetY, int(12.758389f + float(iy0)));
    EXPECT_EQ(h.advance, 8);  // a monospaced font: 1233 units at 16 pixels
    EXPECT_EQ(h.atlasX, 5);
    // 'H' stands on the baseline: its image ends on the baseline's row.
    EXPECT_EQ(h.offsetY + h.height, 12);
    EXPECT_EQ(iy0, -11);
    EXPECT_EQ(h.offsetY, 1);
}

TEST(TrueTypeGeometry, ImagesLargerThanTheGlyphBufferAreClipped) {
    AtlasGlyph big;
    measureGlyph(dejaVu(), glyphOf(U'W'), fontGeometry(dejaVu(), 400), big);
    EXPECT_EQ(big.width, glyphBufferSize);
    EXPECT_EQ(big.height, glyphBufferSize);
}

class TrueTypeFont : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.ok());
        fonts.clear();
        atlas = loadTrueTypeFont(file.path(), 16);
        ASSERT_NE(atlas, nullptr);
    }

    test::OffscreenCanvas canvas{64, 64};
    test::TempFile file{test::readBytes(test::dejaVuSansMono)};
    // Freed before the canvas's renderer.
    std::unique_ptr<FontAtlas> atlas;
};

TEST_F(TrueTypeFont, LoadingGivesAnEmptyStaticAtlas) {
    EXPECT_TRUE(fonts.empty()) << "the caller owns the atlas";
    EXPECT_EQ(atlas->kind, AtlasKind::Static);
    EXPECT_TRUE(atlas->isTrueType);
    EXPECT_FALSE(atlas->isBitmap);
    EXPECT_EQ(atlas->fontPath, file.path());
    EXPECT_EQ(atlas->pixelHeight, 16.0f);
    EXPECT_EQ(atlas->glyphs.size(), std::size_t(dejaVu().numGlyphs));
    EXPECT_TRUE(atlas->glyphMap.empty());
    EXPECT_EQ(atlas->texture, nullptr);
    GlyphDraw draw;
    EXPECT_FALSE(lookupGlyph(*atlas, U'A', draw)) << "nothing is drawn before a batch";

    EXPECT_EQ(loadTrueTypeFont("/nonexistent.ttf", 16), nullptr);
    test::TempFile notAFont(Bytes(2000, 'x'));
    EXPECT_EQ(loadTrueTypeFont(notAFont.path(), 16), nullptr);
    EXPECT_TRUE(fonts.empty());
}

// Heights from 1 to the largest cell; the rasteriser is not safe far past it.
TEST_F(TrueTypeFont, HeightsPastTheLargestCellAreRefused) {
    EXPECT_EQ(loadTrueTypeFont(file.path(), 0), nullptr);
    EXPECT_EQ(loadTrueTypeFont(file.path(), maxCellSize + 1), nullptr);
    EXPECT_TRUE(fonts.empty());
    std::unique_ptr<FontAtlas> largest = loadTrueTypeFont(file.path(), maxCellSize);
    ASSERT_NE(largest, nullptr);
    setPixelHeight(*largest, 1 << 30);
    EXPECT_EQ(largest->pixelHeight, float(maxCellSize));
}

TEST_F(TrueTypeFont, ABatchMapsTheMissingCodePointsAndPrintsStatistics) {
    bool result = false;
    EXPECT_THAT(batchOutput(*atlas, U"Hello World", &result),
                MatchesRegex("8/3377 0%  [0-9]+ ms\n"));
    EXPECT_TRUE(result);
    EXPECT_EQ(atlas->glyphMap.size(), 8u);  // H e l o space W r d
    EXPECT_NE(atlas->texture, nullptr);

    GlyphDraw draw;
    ASSERT_TRUE(lookupGlyph(*atlas, U'H', draw));
    const AtlasGlyph& h = atlas->glyphs[std::size_t(glyphOf(U'H'))];
    EXPECT_EQ(draw.src.x, h.atlasX);
    EXPECT_EQ(draw.src.w, h.width);
    EXPECT_EQ(draw.dst.y, h.offsetY);
    EXPECT_FALSE(draw.stretchToCell);
    EXPECT_EQ(draw.texture, atlas->texture);

    // A space has no outline: mapped, no image.
    const AtlasGlyph& space = *atlas->glyphMap.at(U' ');
    EXPECT_TRUE(space.empty);
    ASSERT_TRUE(lookupGlyph(*atlas, U' ', draw));
    EXPECT_EQ(draw.src.w * draw.src.h, 0);
}

TEST_F(TrueTypeFont, ATextThatIsAllMappedTouchesNoFile) {
    batchOutput(*atlas, U"Hello");
    SDL_Texture* sheet = atlas->texture;
    bool result = true;
    // Every successful read of the file prints a line; none comes.
    EXPECT_EQ(batchOutput(*atlas, U"olleH", &result), "");
    EXPECT_FALSE(result);
    EXPECT_EQ(atlas->texture, sheet);
    EXPECT_EQ(batchOutput(*atlas, U"", &result), "");
    EXPECT_FALSE(result);
}

TEST_F(TrueTypeFont, APageOfMissingCodePointsReadsTheFileEveryTimeWithoutARebuild) {
    // Ideographs: DejaVu has none of them.
    for (int round = 0; round < 2; ++round) {
        EXPECT_THAT(batchOutput(*atlas, U"\u4E00\u4E8C\u4E09"),
                    MatchesRegex("0/3377 0%  [0-9]+ ms\n"));
        EXPECT_EQ(atlas->texture, nullptr);
    }
    batchOutput(*atlas, U"A");
    SDL_Texture* sheet = atlas->texture;
    EXPECT_THAT(batchOutput(*atlas, U"\u4E00A"), MatchesRegex("1/3377 0%  [0-9]+ ms\n"));
    EXPECT_EQ(atlas->texture, sheet) << "no glyph was added, so the sheet stays";
    EXPECT_FALSE(atlas->glyphMap.contains(0x4E00));

    // Without a glyph or U+FFFD the cell stays empty; once U+FFFD is mapped,
    // it stands in.
    GlyphDraw draw;
    EXPECT_FALSE(lookupGlyph(*atlas, 0x4E00, draw));
    batchOutput(*atlas, U"\uFFFD");
    ASSERT_TRUE(lookupGlyph(*atlas, 0x4E00, draw));
    EXPECT_EQ(draw.src.x, atlas->glyphMap.at(0xFFFD)->atlasX);
}

TEST_F(TrueTypeFont, CodePointsOfOneGlyphShareItsImage) {
    // A copy of the font whose map sends the first code point of a group of
    // its map to the glyph of 'H' as well.
    Bytes bytes = test::readBytes(test::dejaVuSansMono);
    std::size_t cmap = test::tableOffset(bytes, "cmap");
    std::size_t groups = cmap + test::get32(bytes, cmap + 4 + 8 * 4 + 4) + 16;
    std::size_t group = groups + 12 * 100;
    char32_t extra = test::get32(bytes, group);
    test::put32(bytes, group + 8, std::uint32_t(glyphOf(U'H')));
    file.write(bytes);

    EXPECT_THAT(batchOutput(*atlas, std::u32string(U"H") + extra),
                MatchesRegex("2/3377 0%  [0-9]+ ms\n"));
    ASSERT_EQ(atlas->glyphMap.size(), 2u);
    EXPECT_EQ(atlas->glyphMap.at(U'H'), atlas->glyphMap.at(extra));
    GlyphDraw a, b;
    ASSERT_TRUE(lookupGlyph(*atlas, U'H', a));
    ASSERT_TRUE(lookupGlyph(*atlas, extra, b));
    EXPECT_TRUE(SDL_RectEquals(&a.src, &b.src));
}

TEST_F(TrueTypeFont, CodePointsNoFontHoldsAreNeverMapped) {
    batchOutput(*atlas, U"A");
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

TEST_F(TrueTypeFont, ZoomRasterisesAgainAndZoomingBackRestoresTheMeasurements) {
    std::u32string ascii;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        ascii += c;
    }
    batchOutput(*atlas, ascii);
    const std::vector<AtlasGlyph> before = atlas->glyphs;
    const int hHeight = atlas->glyphMap.at(U'H')->height;

    testing::internal::CaptureStdout();
    setPixelHeight(*atlas, 32);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no statistics for a size change";
    EXPECT_EQ(atlas->pixelHeight, 32.0f);
    EXPECT_NE(atlas->texture, nullptr);
    EXPECT_NEAR(atlas->glyphMap.at(U'H')->height, 2 * hHeight, 1);
    EXPECT_EQ(atlas->glyphMap.at(U'H')->advance, 16);
    EXPECT_TRUE(atlas->glyphMap.at(U' ')->empty);

    setPixelHeight(*atlas, 16);
    ASSERT_EQ(atlas->glyphs.size(), before.size());
    for (std::size_t g = 0; g < before.size(); ++g) {
        if (before[g].glyphIndex != 0) {
            EXPECT_TRUE(sameMeasurements(atlas->glyphs[g], before[g])) << "glyph " << g;
        }
    }

    // Nonsense heights, and a file that is no longer a font, change nothing.
    setPixelHeight(*atlas, 0);
    setPixelHeight(*atlas, -16);
    file.write(Bytes(100, 0));
    setPixelHeight(*atlas, 32);
    EXPECT_EQ(atlas->pixelHeight, 16.0f);
    EXPECT_TRUE(sameMeasurements(atlas->glyphs[std::size_t(glyphOf(U'H'))],
                                 before[std::size_t(glyphOf(U'H'))]));
    bool result = true;
    EXPECT_EQ(batchOutput(*atlas, U"\u00E9", &result), "");
    EXPECT_FALSE(result);
}

TEST_F(TrueTypeFont, AFileReplacedByAnotherFontIsNotUsed) {
    file.write(test::readBytes("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    bool result = true;
    EXPECT_EQ(batchOutput(*atlas, U"A", &result), "");
    EXPECT_FALSE(result);
    EXPECT_TRUE(atlas->glyphMap.empty());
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
