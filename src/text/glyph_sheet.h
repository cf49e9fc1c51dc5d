#pragma once

// The sheets of static TrueType atlases: rasterising glyphs into their
// cells, packing their images into shelves, and the sheet textures, which
// are dropped least recently used past the atlas's budget.

#include <cstdint>
#include <vector>

#include "text/font_atlas.h"
#include "text/font_face.h"

namespace quillmoss {

// No sheet is larger than this on a side, nor than the renderer takes.
inline constexpr int sheetRowLimit = 2048;

// Outlines past these are refused before they are rasterised: no real font
// comes near them (its most complex glyphs have some 1,200 points and reach
// four line heights from their origin), and they bound what one glyph can
// cost the rasteriser.
inline constexpr int maxOutlinePoints = 4096;
inline constexpr int maxOutlineContours = 1024;
inline constexpr int maxOutlineReach = 8;  // line heights from the glyph's origin

// True when the outline, scaled for a line of pixelHeight pixels, has at
// most maxOutlinePoints points and maxOutlineContours contours and its
// control box lies within maxOutlineReach line heights (at least eight
// pixels each) of its origin.
bool outlineFitsSize(const FT_Outline& outline, float pixelHeight);

// A rasterised glyph waiting for its place in the sheet: width x height
// coverage bytes of the entry's image.
struct GlyphImage {
    AtlasGlyph* entry = nullptr;
    std::vector<unsigned char> coverage;
};

// Loads glyph of the face at the size and with the rendering the face is set
// to and measures it into entry: glyphIndex, advance, the empty flag, and the
// image: the part of the glyph within the box's rows and a cell of the box
// left to three right of the origin (GlyphBox, at most glyphImageWidth wide),
// with the baseline at row baselineRow of the cell, and its offset from the
// origin and the cell's top. A glyph whose ink reaches above the cell is
// moved down as far as the cell has room below it, and one whose ink
// reaches below it up as far as there is room above. Only the image is
// rasterised, into coverage (rows of entry.width bytes). A glyph that cannot
// be loaded is empty; one whose outline does not fit the size
// (outlineFitsSize) is refused, with no image.
void renderGlyph(FontFace& face, int glyph, int baselineRow, GlyphBox box, AtlasGlyph& entry,
                 std::vector<unsigned char>& coverage);

// The shelf packer: places an image of the glyph's size at the cursor, left
// to right in rows, starting a new row below the current one when the image
// would reach the page width or is taller than the row (whose first image
// set its height). Sets the glyph's atlasX and atlasY and moves the cursor
// past it. False, and nothing changed, when the image would pass the page
// height: the page is full.
bool shelfPlace(ShelfCursor& cursor, int pageWidth, int pageHeight, AtlasGlyph& glyph);

// The largest sheet texture the shell's renderer takes, at most
// sheetRowLimit on each side.
void setSheetLimits(FontAtlas& atlas);

// The mark a batch leaves on the sheets it uses: the text it must show marks
// them one higher than the text it prepares ahead, so that the first may take
// the sheets of the second but not the other way round.
inline std::uint64_t batchUse(const FontAtlas& atlas, bool shown) {
    return atlas.batches * 2 + (shown ? 1 : 0);
}

// Notes that the current batch uses the entry's sheet (batchUse).
void useSheetOf(FontAtlas& atlas, const AtlasGlyph& entry, bool shown);

// Places the images on the sheets after the ones there, tallest first, and
// uploads them; their entries become ready. When the sheet being filled is
// full a new one is made, and while the sheets would pass the atlas's budget
// others are dropped first: those this batch does not use (batchUse), least
// recently used first, and for shown images then those filled by earlier
// batches, whose shown glyphs the caller takes again. A dropped sheet's
// entries stop being ready; they are rasterised again when a batch next
// needs them. Shown images get a sheet past the budget when only sheets
// filled in this batch are left; other images are then left out, not ready,
// and the result is false. A sheet texture that cannot be made leaves the
// remaining entries ready with no image, and the result is false too.
bool addToSheet(FontAtlas& atlas, std::vector<GlyphImage>& images, bool shown);

// At the end of a batch: drops sheets it did not use for the text it shows,
// least recently used first, while the sheets pass the budget.
void trimSheets(FontAtlas& atlas);

// Drops every sheet and starts packing from the top again; no entry is ready
// any more.
void clearSheet(FontAtlas& atlas);

// The pixel of coverage c in glyph textures: white ink with c as its alpha.
inline constexpr Uint32 coveragePixel(unsigned char c) {
    return 0xFFFFFF00u | c;
}

}  // namespace quillmoss
