// Streaming TrueType atlases: the strip, its glyphs and the font data they
// come from.

#include "text/streaming_font.h"

#include <memory>
#include <vector>

#include "text/draw_target.h"
#include "text/glyph_sheet.h"
#include "text/truetype_font.h"

namespace quillmoss {

namespace {

void release(std::vector<unsigned char>& buffer) {
    std::vector<unsigned char>().swap(buffer);
}

// Where the next image goes: right of the last one, as images are placed
// left to right.
int stripEnd(const FontAtlas& atlas) {
    return atlas.glyphs.empty() ? 0 : atlas.glyphs.back().atlasX + atlas.glyphs.back().width;
}

void upload(FontAtlas& atlas, const AtlasGlyph& entry, const std::vector<unsigned char>& coverage) {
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
            row[j] =
                coveragePixel(coverage[std::size_t(i) * std::size_t(entry.width) + std::size_t(j)]);
        }
    }
    SDL_UnlockTexture(atlas.texture);
}

}  // namespace

std::unique_ptr<FontAtlas> createStreamingFont(const FontLocation& location, int pixelHeight) {
    auto atlas = std::make_unique<FontAtlas>();
    atlas->kind = AtlasKind::Streaming;
    atlas->isTrueType = true;
    atlas->fontPath = location;
    atlas->pixelHeight = float(pixelHeight);
    return atlas;
}

std::unique_ptr<FontAtlas> createStreamingFont(const std::string& name, int pixelHeight) {
    return createStreamingFont(existingFontFile(name).value_or(FontLocation{name, 0}), pixelHeight);
}

void beginStreaming(FontAtlas& atlas) {
    if (atlas.kind != AtlasKind::Streaming || atlas.streaming) {
        return;
    }
    std::unique_ptr<FontFace> face = openRenderedFace(atlas.fontPath);
    if (!face) {
        return;
    }
    atlas.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA8888, SDL_TEXTUREACCESS_STREAMING,
                          streamingStripWidth, glyphBufferSize);
    if (!atlas.texture) {
        return;
    }
    SDL_SetTextureBlendMode(atlas.texture, SDL_BLENDMODE_BLEND);
    atlas.faces.push_back(std::move(face));
    atlas.facePositions.push_back(-1);
    measureLine(atlas);
    atlas.scratch.reserve(std::size_t(glyphBufferSize) * glyphBufferSize);
    atlas.streaming = true;
}

void endStreaming(FontAtlas& atlas) {
    if (atlas.kind != AtlasKind::Streaming || !atlas.streaming) {
        return;
    }
    atlas.glyphMap.clear();
    atlas.glyphEntries.clear();
    atlas.absent.clear();
    atlas.glyphs.clear();
    atlas.fallbacks.reset();
    atlas.fallbacksSorted = false;
    atlas.faces.clear();
    atlas.facePositions.clear();
    release(atlas.scratch);
    SDL_DestroyTexture(atlas.texture);
    atlas.texture = nullptr;
    atlas.streaming = false;
}

void addStreamingGlyph(FontAtlas& atlas, std::uint32_t codePoint) {
    if (!atlas.streaming || atlas.glyphMap.contains(codePoint) ||
        atlas.absent.contains(codePoint)) {
        return;
    }
    bool found = mapCodePoint(atlas, codePoint, [&](int face, int glyph) -> AtlasGlyph* {
        AtlasGlyph placed;
        placed.face = face;
        placed.glyphIndex = glyph;
        renderEntry(atlas, placed, atlas.scratch);
        const int x = stripEnd(atlas);
        if (x + placed.width >= streamingStripWidth) {
            return nullptr;  // the strip is full
        }
        placed.atlasX = x;
        placed.atlasY = 0;
        AtlasGlyph& entry = atlas.glyphs.emplace_back(placed);
        if (entry.width > 0 && entry.height > 0) {
            upload(atlas, entry, atlas.scratch);
        }
        return &entry;
    });
    if (!found) {
        atlas.absent.insert(codePoint);
    }
}

}  // namespace quillmoss
