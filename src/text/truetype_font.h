#pragma once

// Static TrueType atlases: loading, glyph batches, fallback fonts and new
// pixel heights.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/font_atlas.h"

namespace quillmoss {

// Where a font's lines sit at an em size, in whole pixels: the ascent and
// the descent rounded up, the line as high as the font's line rounded up but
// never less than their sum, any more split above and below, and the row of
// the baseline from the line's top.
struct FontGeometry {
    int ascent = 0;
    int descent = 0;
    int lineHeight = 0;
    int baselineRow = 0;
};

// From the font's units: its ascender and descender (below the baseline,
// negative), its line and its em.
FontGeometry fontGeometry(int ascender, int descender, int lineUnits, int unitsPerEm,
                          float emPixels);

// Glyphs are made at em sizes from 1 to the largest cell (maxCellSize).
bool usablePixelHeight(int height);

// Opens a face of a font file, drawn as fontconfig says for it
// (renderingFor); null as openFontFace.
std::unique_ptr<FontFace> openRenderedFace(const FontLocation& location);

// The line of the atlas's own font (its first face) at an em size:
// fontGeometry, then as much more room above and below as the font's
// accented capitals and descenders need, so that no ink of them is cut, and
// the cell's width. Nothing for an atlas with no face open.
std::optional<TextLine> lineAt(FontAtlas& atlas, float emSize);

// lineAt the atlas's own size, into atlas.line.
void measureLine(FontAtlas& atlas);

// A new static atlas for a face of a font file at an em of pixelHeight
// pixels, with no glyph prepared yet; null when the file cannot be opened as
// a font or the size is not usable. The face stays open in the atlas:
// batches and new sizes read no file.
std::unique_ptr<FontAtlas> loadTrueTypeFont(const FontLocation& location, int pixelHeight);
// The same for a font file named "path", or "path:index" for a face of a
// collection; null when it names no file.
std::unique_ptr<FontAtlas> loadTrueTypeFont(const std::string& name, int pixelHeight);

// The cell the font's text fits at its size (atlas.line): the advance of '0'
// for a monospaced font, else the average advance of printable ASCII, by
// the line's height, each rounded up.
std::pair<int, int> fontCellSize(const FontAtlas& atlas);

// The face and glyph that draw the code point: drawnBoxFace for the
// box-drawing, block and shade characters, else the font's own, else the
// first fallback font whose character set has it. False when none has it.
bool findGlyph(FontAtlas& atlas, std::uint32_t codePoint, int& face, int& glyph);

// The key of a face's glyph in FontAtlas::glyphEntries.
inline std::uint64_t entryKey(int face, int glyph) {
    return (std::uint64_t(std::uint32_t(face)) << 32) | std::uint32_t(glyph);
}

// Rasterises the glyph of entry.face and entry.glyphIndex at the atlas's em
// size on the baseline of the atlas's own font, centred in the rows of the
// atlas's glyph box when the cell is taller than the line, measuring it into
// entry (renderGlyph); a drawn box fills the cell (drawBoxGlyph). Its
// coverage goes to coverage.
void renderEntry(FontAtlas& atlas, AtlasGlyph& entry, std::vector<unsigned char>& coverage);

// Maps the code point to the entry of its glyph; make(face, glyph) makes the
// entry when the glyph has none yet, or returns null to leave the code point
// unmapped for now. False when no font has the code point.
template <typename MakeEntry>
bool mapCodePoint(FontAtlas& atlas, std::uint32_t codePoint, MakeEntry make) {
    int face = 0;
    int glyph = 0;
    if (!findGlyph(atlas, codePoint, face, glyph)) {
        return false;
    }
    std::uint64_t key = entryKey(face, glyph);
    AtlasGlyph* entry = nullptr;
    if (auto known = atlas.glyphEntries.find(key); known != atlas.glyphEntries.end()) {
        entry = known->second;
    } else if ((entry = make(face, glyph))) {
        atlas.glyphEntries.emplace(key, entry);
    }
    if (entry) {
        atlas.glyphMap[codePoint] = entry;
    }
    return true;
}

// Prepares, in one batch, the glyphs a static TrueType atlas lacks for the
// code points of `shown`, the text about to be drawn, and, as far as the
// sheet budget allows without dropping any of those, of `ahead`, text that
// may be drawn soon. Lacking means never looked for, or not ready: measured
// at another size or box, or on a sheet that was dropped since. The new
// images are added to the sheets, then the statistics line is printed. Line
// ends and other control characters are never drawn, so they never count;
// code points no font has, or whose outline was refused, draw as U+FFFD,
// which the batch then prepares too. False when there was nothing to
// prepare.
bool ensureGlyphs(FontAtlas& atlas, std::u32string_view shown, std::u32string_view ahead = {});

// ensureGlyphs for UTF-8 text that is likely to be shown soon, such as a link
// address for the status line, as `ahead` text. True at once for a font that
// is not TrueType.
bool ensureGlyphsUtf8(FontAtlas& atlas, std::string_view text);

// True when the code point can be drawn as it should without a batch: its
// glyph, or U+FFFD's when it draws as that, is ready. Always true for code
// points that are never drawn and for atlases that are not static TrueType
// ones.
bool glyphReady(const FontAtlas& atlas, std::uint32_t codePoint);

// The cell glyphs are drawn into, which their images are clipped to
// (GlyphBox). A static atlas whose box changes rasterises every glyph again
// when a batch next needs it; a streaming one clips the glyphs it streams
// from now on.
void setGlyphBox(FontAtlas& atlas, int cellWidth, int cellHeight);

// A new em size: a static TrueType atlas drops its sheets and rasterises
// each glyph again at that size when a batch next needs it; a streaming one
// uses it for glyphs streamed from now on; a bitmap font is stretched to the
// cell anyway. A size that is not usable changes nothing.
void setPixelHeight(FontAtlas& atlas, int height);

}  // namespace quillmoss
