#pragma once

// The sheets of static TrueType atlases: rasterising glyphs, packing their
// images into shelves and adding them to the sheet textures.

#include <vector>

#include "text/font_atlas.h"
#include "text/font_face.h"

namespace quillmoss {

// Every row of a glyph sheet ends left of this pixel; no sheet texture is
// taller than it either, nor larger than the renderer takes.
inline constexpr int sheetRowLimit = 2048;

// A rasterised glyph waiting for its place in the sheet: width x height
// coverage bytes of the entry's image.
struct GlyphImage {
    AtlasGlyph* entry = nullptr;
    std::vector<unsigned char> coverage;
};

// Loads glyph of the face at the size the face is set to and measures it into
// entry: glyphIndex, image size (clipped to the glyph buffer), offsets from
// the cell's top-left corner with the baseline at row baselineRow of the
// cell, advance and the empty flag. The image's coverage goes to coverage,
// rows of entry.width bytes. A glyph that cannot be loaded is empty.
void renderGlyph(FontFace& face, int glyph, int baselineRow, AtlasGlyph& entry,
                 std::vector<unsigned char>& coverage);

// Shelf packing, continuing where the cursor stands: sorts the glyphs tallest
// first and lays them out left to right in rows, starting a new row below the
// current one when an image would reach the page width or is taller than the
// row, and a new page when a row would pass the page height. Sets each
// glyph's page, atlasX and atlasY; a glyph larger than a page gets page -1
// and no place.
void packGlyphs(ShelfCursor& cursor, int pageWidth, int pageHeight,
                std::vector<AtlasGlyph*>& glyphs);

// The largest sheet texture the shell's renderer takes, at most
// sheetRowLimit on each side.
void setSheetLimits(FontAtlas& atlas);

// Packs the images after the sheet's existing ones and uploads only them; a
// texture that must grow is made again from the page's pixels, and glyphs
// past a full page go to a new texture.
void addToSheet(FontAtlas& atlas, std::vector<GlyphImage>& images);

// Drops every sheet texture and starts packing from the top again.
void clearSheet(FontAtlas& atlas);

// The pixel of coverage c in glyph textures: white ink with c as its alpha.
inline constexpr Uint32 coveragePixel(unsigned char c) {
    return 0xFFFFFF00u | c;
}

}  // namespace quillmoss
