#pragma once

#include <stb/stb_truetype.h>

#include <vector>

#include "text/font_atlas.h"

namespace quillmoss {

// Every row of a glyph sheet ends left of this pixel.
inline constexpr int sheetRowLimit = 2048;

struct SheetSize {
    int width = 0;
    int height = 0;
};

// Shelf packing: sorts the glyphs tallest first and lays them out left to
// right in rows, starting a new row below the tallest of the current one when
// an image would reach the row limit. Sets each glyph's atlasX and atlasY and
// returns the size of the sheet that holds them all.
SheetSize packGlyphs(std::vector<AtlasGlyph*>& glyphs);

// Rebuilds a static TrueType atlas's texture from its prepared glyphs that
// have an image, rasterised at scale. The new texture replaces the old one;
// when it cannot be made the atlas has none and draws nothing.
void buildGlyphSheet(FontAtlas& atlas, const stbtt_fontinfo& font, float scale);

// Rasterises glyph into a coverage buffer with rows of glyphBufferSize bytes,
// clearing it first; nothing is drawn for an outline that cannot be parsed
// safely.
void rasteriseGlyph(const stbtt_fontinfo& font, const AtlasGlyph& glyph, float scale,
                    std::vector<unsigned char>& coverage);

// The pixel of coverage c in glyph textures: white ink with c as its alpha.
inline constexpr Uint32 coveragePixel(unsigned char c) {
    return 0xFFFFFF00u | c;
}

}  // namespace quillmoss
