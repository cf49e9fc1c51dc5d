// Tests of the streaming atlas of the prompt font.

#include "text/streaming_font.h"

#include <gtest/gtest.h>

#include <set>

#include "app/fonts.h"
#include "support/offscreen_canvas.h"
#include "text/font_fixtures.h"
#include "text/truetype_font.h"

namespace quillmoss {
namespace {

class StreamingFont : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.ok());
        atlas = createStreamingFont(file.path(), 16);
    }

    test::OffscreenCanvas canvas{64, 64};
    test::TempFile file{test::readBytes(test::dejaVuSansMono)};
    // Freed before the canvas's renderer.
    std::unique_ptr<FontAtlas> atlas;
};

TEST_F(StreamingFont, IdleUntilStreamingBegins) {
    EXPECT_EQ(fonts.size(), 1u) << "only the canvas's built-in font: the caller owns the atlas";
    EXPECT_EQ(atlas->kind, AtlasKind::Streaming);
    EXPECT_TRUE(atlas->isTrueType);
    EXPECT_EQ(atlas->fontPath.path, file.path());
    EXPECT_EQ(atlas->pixelHeight, 16.0f);
    EXPECT_TRUE(atlas->faces.empty()) << "nothing is read at creation";
    GlyphDraw draw;
    EXPECT_FALSE(lookupGlyph(*atlas, U'A', draw));
    EXPECT_TRUE(atlas->glyphMap.empty());

    beginStreaming(*atlas);
    ASSERT_TRUE(atlas->streaming);
    EXPECT_NE(atlas->texture, nullptr);
    ASSERT_EQ(atlas->faces.size(), 1u);
    EXPECT_EQ(atlas->faces[0]->face->num_glyphs, 3377);
    int w = 0, h = 0;
    SDL_QueryTexture(atlas->texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 96);

    ASSERT_TRUE(lookupGlyph(*atlas, U'A', draw));
    EXPECT_EQ(draw.src.x, 0);
    EXPECT_EQ(draw.src.y, 0);
    EXPECT_EQ(draw.texture, atlas->texture);
    ASSERT_TRUE(lookupGlyph(*atlas, U'B', draw));
    EXPECT_EQ(draw.src.x, atlas->glyphMap.at(U'A')->width) << "laid left to right";
    EXPECT_EQ(atlas->glyphMap.size(), 2u);

    endStreaming(*atlas);
    EXPECT_FALSE(atlas->streaming);
    EXPECT_EQ(atlas->texture, nullptr);
    EXPECT_TRUE(atlas->glyphMap.empty());
    EXPECT_TRUE(atlas->glyphs.empty());
    EXPECT_TRUE(atlas->faces.empty());
    EXPECT_TRUE(atlas->scratch.empty());
    EXPECT_FALSE(lookupGlyph(*atlas, U'A', draw));
    endStreaming(*atlas);  // a second end does nothing
}

TEST_F(StreamingFont, TheStripFillsUpAndStartsEmptyAgain) {
    setPixelHeight(*atlas, 96);
    beginStreaming(*atlas);
    ASSERT_TRUE(atlas->streaming);
    GlyphDraw draw;
    ASSERT_TRUE(lookupGlyph(*atlas, 0xFFFD, draw));
    int refused = 0;
    for (char32_t c = U'A'; c <= U'z'; ++c) {
        if (!lookupGlyph(*atlas, c, draw) || !atlas->glyphMap.contains(c)) {
            ++refused;
            // Not added: the lookup falls back to the replacement glyph.
            EXPECT_EQ(draw.src.x, atlas->glyphMap.at(0xFFFD)->atlasX);
        }
    }
    EXPECT_GT(refused, 0) << "58 glyphs of about 50 pixels cannot fit 2048";
    std::set<const AtlasGlyph*> placed;
    for (const auto& [c, g] : atlas->glyphMap) {
        placed.insert(g);
    }
    for (const AtlasGlyph* g : placed) {
        EXPECT_LT(g->atlasX + g->width, streamingStripWidth);
        EXPECT_LE(g->height, glyphBufferSize);
        for (const AtlasGlyph* other : placed) {
            if (g != other) {
                EXPECT_TRUE(g->atlasX + g->width <= other->atlasX ||
                            other->atlasX + other->width <= g->atlasX);
            }
        }
    }

    // Reopening the prompt starts with an empty strip, at the height set now.
    endStreaming(*atlas);
    setPixelHeight(*atlas, 16);
    beginStreaming(*atlas);
    ASSERT_TRUE(lookupGlyph(*atlas, U'z', draw));
    EXPECT_EQ(draw.src.x, 0);
    EXPECT_LT(draw.src.h, 16);
}

TEST_F(StreamingFont, ASizeChangeAppliesToGlyphsStreamedAfterIt) {
    beginStreaming(*atlas);
    GlyphDraw draw;
    ASSERT_TRUE(lookupGlyph(*atlas, U'A', draw));
    const int aWidth = draw.src.w;
    setPixelHeight(*atlas, 32);
    ASSERT_TRUE(lookupGlyph(*atlas, U'A', draw));
    EXPECT_EQ(draw.src.w, aWidth) << "streamed glyphs keep their size";
    ASSERT_TRUE(lookupGlyph(*atlas, U'B', draw));
    EXPECT_GT(draw.src.h, 16);
}

TEST_F(StreamingFont, ACodePointTheFontLacksStreamsFromAFallbackFont) {
    beginStreaming(*atlas);
    GlyphDraw draw;
    ASSERT_TRUE(lookupGlyph(*atlas, 0x4E00, draw));
    const AtlasGlyph& ideograph = *atlas->glyphMap.at(0x4E00);
    EXPECT_GT(ideograph.face, 0);
    EXPECT_GT(draw.src.w, 8);
    EXPECT_EQ(draw.texture, atlas->texture);
}

TEST_F(StreamingFont, AFileThatIsNoLongerAFontLeavesTheAtlasIdle) {
    for (const std::vector<unsigned char>& bytes :
         {std::vector<unsigned char>{}, std::vector<unsigned char>(5000, 0xAB)}) {
        file.write(bytes);
        beginStreaming(*atlas);
        EXPECT_FALSE(atlas->streaming);
        EXPECT_EQ(atlas->texture, nullptr);
        EXPECT_TRUE(atlas->faces.empty());
        GlyphDraw draw;
        EXPECT_FALSE(lookupGlyph(*atlas, U'A', draw));
    }
    std::unique_ptr<FontAtlas> missing = createStreamingFont("/nonexistent.ttf", 16);
    beginStreaming(*missing);
    EXPECT_FALSE(missing->streaming);
}

}  // namespace
}  // namespace quillmoss
