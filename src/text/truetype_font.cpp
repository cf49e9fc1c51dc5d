// Static TrueType atlases: loading, glyph batches and new cell heights.

#include "text/truetype_font.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "doc/cell_limits.h"
#include "doc/utf8.h"
#include "text/font_file.h"
#include "text/glyph_sheet.h"

namespace quillmoss {

namespace {

int clipToGlyphBuffer(int low, int high) {
    return int(std::clamp<std::int64_t>(std::int64_t(high) - low, 0, glyphBufferSize));
}

// The file is read again for every batch, so it may have been replaced by
// another font since the atlas was sized.
bool sameGlyphCount(const FontAtlas& atlas, const OpenFont& font) {
    return std::size_t(font.info.numGlyphs) == atlas.glyphs.size();
}

void printStatistics(const FontAtlas& atlas, int numGlyphs, Uint32 start) {
    int mapped = int(atlas.glyphMap.size());
    std::printf("%d/%d %d%%  %d ms\n", mapped, numGlyphs,
                int(float(mapped) * 100.0f / float(numGlyphs)), int(SDL_GetTicks() - start));
    std::fflush(stdout);
}

bool addGlyphs(FontAtlas& atlas, std::u32string_view text, Uint32 start) {
    if (text.empty()) {
        return false;
    }
    if (!atlas.glyphMap.empty() && std::all_of(text.begin(), text.end(), [&](char32_t c) {
            return atlas.glyphMap.contains(std::uint32_t(c));
        })) {
        return false;
    }
    OpenFont font;
    if (!openFontFile(atlas.fontPath, font) || !sameGlyphCount(atlas, font)) {
        return false;
    }
    FontGeometry geometry = fontGeometry(font.info, atlas.pixelHeight);
    int added = 0;
    for (char32_t c : text) {
        if (c > 0x10FFFF || atlas.glyphMap.contains(std::uint32_t(c))) {
            continue;
        }
        int g = stbtt_FindGlyphIndex(&font.info, int(c));
        // Index 0 is the font's missing-glyph shape; a broken map may name
        // glyphs the font does not have.
        if (g <= 0 || std::size_t(g) >= atlas.glyphs.size()) {
            continue;
        }
        AtlasGlyph& entry = atlas.glyphs[std::size_t(g)];
        if (entry.glyphIndex == 0) {
            measureGlyph(font.info, g, geometry, entry);
            entry.empty = stbtt_IsGlyphEmpty(&font.info, g);
        }
        atlas.glyphMap.emplace(std::uint32_t(c), &entry);
        ++added;
    }
    if (added > 0) {
        buildGlyphSheet(atlas, font.info, geometry.scale);
    }
    printStatistics(atlas, font.info.numGlyphs, start);
    return true;
}

}  // namespace

bool usablePixelHeight(int height) {
    return height > 0 && height <= maxCellSize;
}

FontGeometry fontGeometry(int ascent, int descent, int lineGap, float pixelHeight) {
    FontGeometry g;
    g.ascent = ascent;
    g.scale = pixelHeight / float(ascent - descent + lineGap);
    g.halfGap = int(float(lineGap) * g.scale * 0.5f);
    g.baseline = float(ascent) * g.scale + float(g.halfGap);
    return g;
}

FontGeometry fontGeometry(const stbtt_fontinfo& font, float pixelHeight) {
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    return fontGeometry(ascent, descent, lineGap, pixelHeight);
}

void measureGlyph(const stbtt_fontinfo& font, int glyph, const FontGeometry& geometry,
                  AtlasGlyph& entry) {
    int advanceWidth, leftSideBearing;
    stbtt_GetGlyphHMetrics(&font, glyph, &advanceWidth, &leftSideBearing);
    int ix0, iy0, ix1, iy1;
    stbtt_GetGlyphBitmapBox(&font, glyph, geometry.scale, geometry.scale, &ix0, &iy0, &ix1, &iy1);
    entry.glyphIndex = glyph;
    entry.width = clipToGlyphBuffer(ix0, ix1);
    entry.height = clipToGlyphBuffer(iy0, iy1);
    entry.offsetX = int(float(leftSideBearing) * geometry.scale);
    entry.offsetY =
        int(float(geometry.ascent) * geometry.scale + float(iy0) + float(geometry.halfGap));
    entry.advance = int(float(advanceWidth) * geometry.scale);
}

std::unique_ptr<FontAtlas> loadTrueTypeFont(const std::string& path, int pixelHeight) {
    if (!usablePixelHeight(pixelHeight)) {
        return nullptr;
    }
    OpenFont font;
    if (!openFontFile(path, font)) {
        return nullptr;
    }
    auto atlas = std::make_unique<FontAtlas>();
    atlas->isTrueType = true;
    atlas->fontPath = path;
    atlas->pixelHeight = float(pixelHeight);
    atlas->glyphs.assign(std::size_t(font.info.numGlyphs), AtlasGlyph{});
    return atlas;
}

bool ensureGlyphs(FontAtlas& atlas, std::u32string_view text) {
    return addGlyphs(atlas, text, SDL_GetTicks());
}

bool ensureGlyphsUtf8(FontAtlas& atlas, std::string_view text) {
    if (!atlas.isTrueType) {
        return true;
    }
    return addGlyphs(atlas, decodeUtf8String(text), SDL_GetTicks());
}

void setPixelHeight(FontAtlas& atlas, int height) {
    if (!atlas.isTrueType || !usablePixelHeight(height)) {
        return;
    }
    if (atlas.kind == AtlasKind::Streaming) {
        atlas.pixelHeight = float(height);
        return;
    }
    OpenFont font;
    if (!openFontFile(atlas.fontPath, font) || !sameGlyphCount(atlas, font)) {
        return;
    }
    atlas.pixelHeight = float(height);
    atlas.bitmapCellWidth = atlas.bitmapCellHeight = 0;
    FontGeometry geometry = fontGeometry(font.info, atlas.pixelHeight);
    for (AtlasGlyph& entry : atlas.glyphs) {
        measureGlyph(font.info, entry.glyphIndex, geometry, entry);
    }
    buildGlyphSheet(atlas, font.info, geometry.scale);
}

}  // namespace quillmoss
