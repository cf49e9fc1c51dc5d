// Static TrueType atlases: loading, glyph batches, fallback fonts and new
// pixel heights.

#include "text/truetype_font.h"

#include <ft2build.h>
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/utf8.h"
#include "doc/cell_limits.h"
#include "text/glyph_sheet.h"

namespace quillmoss {

namespace {

bool drawable(std::uint32_t c) {
    return c >= 0x20 && c <= 0x10FFFF;
}

void printStatistics(const FontAtlas& atlas, Uint32 start) {
    int mapped = int(atlas.glyphMap.size());
    int numGlyphs = int(atlas.faces.front()->face->num_glyphs);
    std::printf("%d/%d %d%%  %d ms\n", mapped, numGlyphs,
                int(float(mapped) * 100.0f / float(std::max(numGlyphs, 1))),
                int(SDL_GetTicks() - start));
    std::fflush(stdout);
}

// The position in atlas.faces of the fallback font at list position, opened
// on first use; -1 when it cannot be opened.
int fallbackFace(FontAtlas& atlas, int position) {
    auto known = std::find(atlas.facePositions.begin(), atlas.facePositions.end(), position);
    if (known != atlas.facePositions.end()) {
        std::size_t at = std::size_t(known - atlas.facePositions.begin());
        return atlas.faces[at] ? int(at) : -1;
    }
    atlas.faces.push_back(openFontFace(fallbackLocation(*atlas.fallbacks, position)));
    atlas.facePositions.push_back(position);
    return atlas.faces.back() ? int(atlas.faces.size() - 1) : -1;
}

// Rasterises an entry at the atlas's height; its image waits in images.
void renderImage(FontAtlas& atlas, AtlasGlyph& entry, std::vector<GlyphImage>& images) {
    GlyphImage image{&entry, {}};
    renderEntry(atlas, entry, image.coverage);
    if (!entry.empty && entry.width > 0 && entry.height > 0) {
        images.push_back(std::move(image));
    }
}

// mapCodePoint for a static atlas: a new entry's image waits in images.
bool mapStaticCodePoint(FontAtlas& atlas, std::uint32_t c, std::vector<GlyphImage>& images) {
    return mapCodePoint(atlas, c, [&](int face, int glyph) {
        AtlasGlyph& entry = atlas.glyphs.emplace_back();
        entry.face = face;
        entry.glyphIndex = glyph;
        renderImage(atlas, entry, images);
        return &entry;
    });
}

bool addGlyphs(FontAtlas& atlas, std::u32string_view text, Uint32 start) {
    if (!atlas.isTrueType || atlas.kind != AtlasKind::Static || atlas.faces.empty()) {
        return false;
    }
    // A code point is looked for once: afterwards it is mapped or absent.
    bool anyMissing = false;
    std::vector<GlyphImage> images;
    bool needsReplacement = false;
    for (char32_t c : text) {
        std::uint32_t cp = std::uint32_t(c);
        if (!drawable(cp) || atlas.glyphMap.contains(cp) || atlas.absent.contains(cp)) {
            continue;
        }
        anyMissing = true;
        if (!mapStaticCodePoint(atlas, cp, images)) {
            atlas.absent.insert(cp);
            needsReplacement = true;
        }
    }
    if (!anyMissing) {
        return false;
    }
    if (needsReplacement && !atlas.glyphMap.contains(0xFFFD) && !atlas.absent.contains(0xFFFD) &&
        !mapStaticCodePoint(atlas, 0xFFFD, images)) {
        atlas.absent.insert(0xFFFD);
    }
    if (!images.empty()) {
        addToSheet(atlas, images);
    }
    printStatistics(atlas, start);
    return true;
}

// The advance of the glyph in pixels at the face's size, rounded up; 0 when
// the font has no glyph for the code point.
int advanceOf(FT_Face face, char32_t c) {
    FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(c));
    FT_Fixed advance = 0;
    if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_HINTING, &advance) != 0) {
        return 0;
    }
    // 16.16 pixels, unhinted.
    return int(std::clamp<std::int64_t>((std::int64_t(advance) + 0xFFFF) >> 16, 0, maxCellSize));
}

}  // namespace

void renderEntry(FontAtlas& atlas, AtlasGlyph& entry, std::vector<unsigned char>& coverage) {
    FontFace& face = *atlas.faces[std::size_t(entry.face)];
    setLineHeight(face, atlas.pixelHeight);
    int baselineRow = fontGeometry(atlas.faces.front()->face, atlas.pixelHeight).baselineRow;
    renderGlyph(face, entry.glyphIndex, baselineRow, entry, coverage);
}

bool usablePixelHeight(int height) {
    return height > 0 && height <= maxCellSize;
}

FontGeometry fontGeometry(int ascent, int descent, int lineGap, float pixelHeight) {
    FontGeometry g;
    g.ascent = ascent;
    g.scale = pixelHeight / float(ascent - descent + lineGap);
    g.halfGap = int(float(lineGap) * g.scale * 0.5f);
    g.baseline = float(ascent) * g.scale + float(g.halfGap);
    g.baselineRow = int(std::floor(g.baseline));
    return g;
}

FontGeometry fontGeometry(FT_Face face, float pixelHeight) {
    int ascent = face->ascender;
    int descent = face->descender;
    int lineGap = lineUnits(face) - (ascent - descent);
    return fontGeometry(ascent, descent, lineGap, pixelHeight);
}

std::unique_ptr<FontAtlas> loadTrueTypeFont(const FontLocation& location, int pixelHeight) {
    if (!usablePixelHeight(pixelHeight)) {
        return nullptr;
    }
    std::unique_ptr<FontFace> face = openFontFace(location);
    if (!face) {
        return nullptr;
    }
    auto atlas = std::make_unique<FontAtlas>();
    atlas->isTrueType = true;
    atlas->fontPath = location;
    atlas->pixelHeight = float(pixelHeight);
    setLineHeight(*face, atlas->pixelHeight);
    atlas->faces.push_back(std::move(face));
    atlas->facePositions.push_back(-1);
    setSheetLimits(*atlas);
    return atlas;
}

std::unique_ptr<FontAtlas> loadTrueTypeFont(const std::string& name, int pixelHeight) {
    std::optional<FontLocation> location = existingFontFile(name);
    return location ? loadTrueTypeFont(*location, pixelHeight) : nullptr;
}

std::pair<int, int> fontCellSize(const FontAtlas& atlas) {
    int height = std::max(1, int(std::ceil(atlas.pixelHeight)));
    if (atlas.faces.empty()) {
        return {std::max(1, height / 2), height};
    }
    FontFace& face = *atlas.faces.front();
    setLineHeight(face, atlas.pixelHeight);
    int width = FT_IS_FIXED_WIDTH(face.face) ? advanceOf(face.face, U'0') : 0;
    if (width == 0) {
        for (char32_t c = 0x20; c < 0x7F; ++c) {
            width = std::max(width, advanceOf(face.face, c));
        }
    }
    return {width > 0 ? width : std::max(1, height / 2), height};
}

bool findGlyph(FontAtlas& atlas, std::uint32_t codePoint, int& face, int& glyph) {
    if (atlas.faces.empty() || !drawable(codePoint)) {
        return false;
    }
    FT_Face own = atlas.faces.front()->face;
    if (FT_UInt g = FT_Get_Char_Index(own, codePoint); g != 0 && FT_Long(g) < own->num_glyphs) {
        face = 0;
        glyph = int(g);
        return true;
    }
    if (!atlas.fallbacksSorted) {
        atlas.fallbacks = sortFallbackFonts(own);
        atlas.fallbacksSorted = true;
    }
    if (!atlas.fallbacks) {
        return false;
    }
    for (int position = nextFallbackWith(*atlas.fallbacks, 0, codePoint); position >= 0;
         position = nextFallbackWith(*atlas.fallbacks, position + 1, codePoint)) {
        int f = fallbackFace(atlas, position);
        if (f < 0) {
            continue;
        }
        FT_Face other = atlas.faces[std::size_t(f)]->face;
        if (FT_UInt g = FT_Get_Char_Index(other, codePoint);
            g != 0 && FT_Long(g) < other->num_glyphs) {
            face = f;
            glyph = int(g);
            return true;
        }
    }
    return false;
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
    atlas.pixelHeight = float(height);
    if (atlas.kind == AtlasKind::Streaming || atlas.faces.empty()) {
        return;
    }
    atlas.bitmapCellWidth = atlas.bitmapCellHeight = 0;
    clearSheet(atlas);
    std::vector<GlyphImage> images;
    for (AtlasGlyph& entry : atlas.glyphs) {
        renderImage(atlas, entry, images);
    }
    addToSheet(atlas, images);
}

}  // namespace quillmoss
