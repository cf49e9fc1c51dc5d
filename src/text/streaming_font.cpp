// Streaming TrueType atlases: the strip, its glyphs and the font data they
// come from.

#include "text/streaming_font.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/shell.h"
#include "text/font_file.h"
#include "text/glyph_sheet.h"
#include "text/truetype_font.h"

namespace quillmoss {

namespace {

void release(std::vector<unsigned char>& buffer) {
    std::vector<unsigned char>().swap(buffer);
}

// Where the next image goes: right of every image placed so far.
int stripEnd(const FontAtlas& atlas) {
    int x = 0;
    for (const AtlasGlyph& g : atlas.glyphs) {
        x = std::max(x, g.atlasX + g.width);
    }
    return x;
}

}  // namespace

std::unique_ptr<FontAtlas> createStreamingFont(const std::string& path, int pixelHeight) {
    auto atlas = std::make_unique<FontAtlas>();
    atlas->kind = AtlasKind::Streaming;
    atlas->isTrueType = true;
    atlas->fontPath = path;
    atlas->pixelHeight = float(pixelHeight);
    return atlas;
}

void beginStreaming(FontAtlas& atlas) {
    if (atlas.kind != AtlasKind::Streaming || atlas.streaming) {
        return;
    }
    std::optional<std::vector<unsigned char>> data = readWholeFile(atlas.fontPath);
    if (!data) {
        return;
    }
    atlas.fontData = std::move(*data);
    if (!openFontData(atlas.fontData, atlas.fontInfo)) {
        release(atlas.fontData);
        return;
    }
    atlas.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA8888, SDL_TEXTUREACCESS_STREAMING,
                          streamingStripWidth, glyphBufferSize);
    if (!atlas.texture) {
        atlas.fontInfo = stbtt_fontinfo{};
        release(atlas.fontData);
        return;
    }
    SDL_SetTextureBlendMode(atlas.texture, SDL_BLENDMODE_BLEND);
    atlas.scratch.assign(std::size_t(glyphBufferSize) * glyphBufferSize, 0);
    atlas.glyphMap.clear();
    atlas.glyphs.assign(std::size_t(atlas.fontInfo.numGlyphs), AtlasGlyph{});
    atlas.streaming = true;
}

void endStreaming(FontAtlas& atlas) {
    if (atlas.kind != AtlasKind::Streaming || !atlas.streaming) {
        return;
    }
    atlas.fontInfo = stbtt_fontinfo{};
    release(atlas.fontData);
    release(atlas.scratch);
    atlas.glyphMap.clear();
    atlas.glyphs.clear();
    SDL_DestroyTexture(atlas.texture);
    atlas.texture = nullptr;
    atlas.streaming = false;
}

void addStreamingGlyph(FontAtlas& atlas, std::uint32_t codePoint) {
    if (!atlas.streaming || codePoint > 0x10FFFF || atlas.glyphMap.contains(codePoint)) {
        return;
    }
    int g = stbtt_FindGlyphIndex(&atlas.fontInfo, int(codePoint));
    if (g <= 0 || std::size_t(g) >= atlas.glyphs.size()) {
        return;
    }
    const int x = stripEnd(atlas);
    FontGeometry geometry = fontGeometry(atlas.fontInfo, atlas.pixelHeight);
    AtlasGlyph glyph = atlas.glyphs[std::size_t(g)];
    measureGlyph(atlas.fontInfo, g, geometry, glyph);
    if (x + glyph.width >= streamingStripWidth) {
        return;  // the strip is full
    }
    glyph.atlasX = x;
    glyph.atlasY = 0;
    AtlasGlyph& entry = atlas.glyphs[std::size_t(g)];
    entry = glyph;
    atlas.glyphMap[codePoint] = &entry;

    if (entry.width <= 0 || entry.height <= 0) {
        return;
    }
    rasteriseGlyph(atlas.fontInfo, entry, geometry.scale, atlas.scratch);
    SDL_Rect area = {entry.atlasX, 0, entry.width, entry.height};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(atlas.texture, &area, &pixels, &pitch) != 0) {
        return;
    }
    for (int i = 0; i < entry.height; ++i) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) +
                                              std::ptrdiff_t(i) * pitch);
        for (int j = 0; j < entry.width; ++j) {
            row[j] = coveragePixel(atlas.scratch[std::size_t(glyphBufferSize * i + j)]);
        }
    }
    SDL_UnlockTexture(atlas.texture);
}

}  // namespace quillmoss
