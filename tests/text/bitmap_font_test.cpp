// Tests of the built-in bitmap fonts.

#include "text/bitmap_font.h"

#include <gtest/gtest.h>

#include <set>

#include "app/fonts.h"
#include "app/shell.h"
#include "support/offscreen_canvas.h"
#include "text/glyph_data.h"

namespace quillmoss {
namespace {

// The glyph index a code point draws, found through the atlas's map.
int glyphOf(FontAtlas& atlas, std::uint32_t codePoint) {
    GlyphDraw draw;
    if (!lookupGlyph(atlas, codePoint, draw)) {
        return -1;
    }
    return (draw.src.y / draw.src.h) * 16 + draw.src.x / 8;
}

TEST(BitmapFont, CodePointTableIsCodePage437) {
    std::set<char32_t> distinct(std::begin(cp437CodePoints), std::end(cp437CodePoints));
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_EQ(cp437CodePoints[0x00], 0u);
    EXPECT_EQ(cp437CodePoints[0x01], 0x263Au);
    EXPECT_EQ(cp437CodePoints[0x1F], 0x25BCu);
    EXPECT_EQ(cp437CodePoints[0x41], U'A');
    EXPECT_EQ(cp437CodePoints[0x7F], 0x2302u);
    EXPECT_EQ(cp437CodePoints[0x80], 0x00C7u);
    EXPECT_EQ(cp437CodePoints[0x82], 0x00E9u);
    EXPECT_EQ(cp437CodePoints[0xB0], 0x2591u);
    EXPECT_EQ(cp437CodePoints[0xDB], 0x2588u);
    EXPECT_EQ(cp437CodePoints[0xFF], 0x00A0u);
}

TEST(BitmapFont, GlyphDataHasTheClassicShapes) {
    const unsigned char a16[16] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                   0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(std::equal(a16, a16 + 16, glyphData8x16 + 0x41 * 16));
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(glyphData8x16[0x00 * 16 + row], 0);
        EXPECT_EQ(glyphData8x16[0x20 * 16 + row], 0);
        EXPECT_EQ(glyphData8x16[0xDB * 16 + row], 0xFF);
    }
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(glyphData8x8[0x00 * 8 + row], 0);
        EXPECT_EQ(glyphData8x8[0x20 * 8 + row], 0);
        EXPECT_EQ(glyphData8x8[0xDB * 8 + row], 0xFF);
    }
    // Every printable glyph other than the blanks has ink in both fonts.
    for (int i = 0x21; i < 0x7F; ++i) {
        EXPECT_TRUE(std::any_of(glyphData8x8 + i * 8, glyphData8x8 + i * 8 + 8, [](auto b) {
            return b;
        })) << i;
        EXPECT_TRUE(std::any_of(glyphData8x16 + i * 16, glyphData8x16 + i * 16 + 16, [](auto b) {
            return b;
        })) << i;
    }
}

TEST(BitmapFont, LoadFillsTheAtlasAndTheCellSize) {
    for (auto [type, height] : {std::pair{FontType::cga, 8}, std::pair{FontType::vga, 16}}) {
        FontAtlas atlas;
        int w = 0;
        int h = 0;
        EXPECT_TRUE(loadBitmapFont(atlas, type, w, h));
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, height);
        EXPECT_TRUE(atlas.isBitmap);
        EXPECT_EQ(atlas.pixelHeight, float(height));
        EXPECT_EQ(atlas.bitmapCellWidth, 8);
        EXPECT_EQ(atlas.bitmapCellHeight, height);
        EXPECT_EQ(atlas.glyphs.size(), 256u);
        EXPECT_EQ(atlas.glyphMap.size(), 267u);
        const AtlasGlyph& g = atlas.glyphs[0x9B];
        EXPECT_EQ(g.atlasX, 8 * 0xB);
        EXPECT_EQ(g.atlasY, height * 9);
        EXPECT_EQ(g.width, 8);
        EXPECT_EQ(g.height, height);
        EXPECT_EQ(g.advance, 8);
    }
}

TEST(BitmapFont, CodePointsDrawTheirGlyphsOrAStandIn) {
    FontAtlas atlas;
    int w, h;
    loadBitmapFont(atlas, FontType::vga, w, h);
    struct {
        std::uint32_t codePoint;
        int glyph;
    } cases[] = {
        {U'A', 0x41},   {0x00E9, 0x82}, {0x2591, 0xB0},    {0x263A, 0x01},
        {0x0000, 0x00}, {0x2014, '-'},  {0x2013, '-'},     {0x2019, '\''},
        {0x201A, '\''}, {0x201C, '"'},  {0x201F, '"'},     {0x20AC, '#'},
        {0xFFFD, '#'},  {0x1F600, '#'}, {0xFFFFFF80, '#'},  // a status line byte widened as a
                                                            // signed value
    };
    for (const auto& c : cases) {
        EXPECT_EQ(glyphOf(atlas, c.codePoint), c.glyph) << std::hex << c.codePoint;
    }
    GlyphDraw draw;
    ASSERT_TRUE(lookupGlyph(atlas, U'A', draw));
    EXPECT_TRUE(draw.stretchToCell);
    EXPECT_EQ(draw.dst.x, 0);
    EXPECT_EQ(draw.dst.y, 0);
}

TEST(BitmapFont, UnknownTypeLeavesTheCellSizeAndMakesNoTexture) {
    FontAtlas atlas;
    int w = 5;
    int h = 7;
    EXPECT_TRUE(loadBitmapFont(atlas, FontType(9), w, h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(atlas.texture, nullptr);
    EXPECT_EQ(atlas.glyphs[1].height, 7);
}

TEST(BitmapFont, SheetHasWhiteInkOnATransparentKey) {
    SDL_Surface* sheet = makeBitmapFontSheet(glyphData8x16, 16);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->w, 128);
    EXPECT_EQ(sheet->h, 256);
    Uint32 key = 1;
    EXPECT_EQ(SDL_GetColorKey(sheet, &key), 0);
    auto at = [&](int x, int y) {
        return static_cast<Uint32*>(sheet->pixels)[y * sheet->pitch / 4 + x];
    };
    // 'A' is glyph (1, 4); its row 7 is FE: seven ink pixels, then background.
    int x0 = 8 * 1;
    int y0 = 16 * 4 + 7;
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(at(x0 + x, y0), 0xFFFFFFFFu);
    }
    EXPECT_EQ(at(x0 + 7, y0), key);
    EXPECT_EQ(at(x0, 16 * 4), key);
    SDL_FreeSurface(sheet);
}

TEST(BitmapFont, TextureIsMadeOnTheShellRenderer) {
    test::OffscreenCanvas canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    ASSERT_NE(pageFont, nullptr);
    ASSERT_NE(pageFont->texture, nullptr);
    int w = 0;
    int h = 0;
    SDL_QueryTexture(pageFont->texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 256);
    EXPECT_EQ(cellWidth, 8);
    EXPECT_EQ(cellHeight, 16);
}

}  // namespace
}  // namespace quillmoss
