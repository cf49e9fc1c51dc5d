#pragma once

// Static TrueType atlases: loading, glyph batches and new cell heights.

#include <stb/stb_truetype.h>

#include <memory>
#include <string>
#include <string_view>

#include "text/font_atlas.h"

namespace quillmoss {

// Where a font's lines sit at a pixel height. The scaled ascent, descent and
// line gap add up to exactly the pixel height, half of the gap above the
// ascent.
struct FontGeometry {
    int ascent = 0;  // font units
    float scale = 0;
    int halfGap = 0;     // pixels above the ascent
    float baseline = 0;  // pixels below the top of the cell
};

FontGeometry fontGeometry(int ascent, int descent, int lineGap, float pixelHeight);
FontGeometry fontGeometry(const stbtt_fontinfo& font, float pixelHeight);

// Measures glyph into entry: glyphIndex, image size (clipped to the glyph
// buffer), offsets from the cell's top-left corner and advance. The empty flag
// and the sheet position are left alone.
void measureGlyph(const stbtt_fontinfo& font, int glyph, const FontGeometry& geometry,
                  AtlasGlyph& entry);

// Glyphs are made at pixel heights from 1 to the largest cell (maxCellSize);
// the rasteriser is not safe far beyond that.
bool usablePixelHeight(int height);

// A new static atlas for the font file, with no glyph prepared yet; null when
// the file cannot be opened as a font or the height is not usable.
std::unique_ptr<FontAtlas> loadTrueTypeFont(const std::string& path, int pixelHeight);

// Prepares the glyphs of the text's code points that a static TrueType atlas
// lacks, in one batch: the font file is read once and the sheet rebuilt once,
// then the statistics line is printed. A text whose code points are all
// mapped touches no file. False when nothing was read (empty text, all mapped,
// or the file is no longer usable).
bool ensureGlyphs(FontAtlas& atlas, std::u32string_view text);

// ensureGlyphs for UTF-8 text, such as a link address for the status line.
// True at once for a font that is not TrueType.
bool ensureGlyphsUtf8(FontAtlas& atlas, std::string_view text);

// A new cell height: a static TrueType atlas measures and rasterises its
// glyphs again at that height; a streaming one uses it for glyphs streamed
// from now on; a bitmap font is stretched to the cell anyway. A height that
// is not usable changes nothing.
void setPixelHeight(FontAtlas& atlas, int height);

}  // namespace quillmoss
