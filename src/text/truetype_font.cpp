// Static TrueType atlases: loading, glyph batches, fallback fonts and new
// pixel heights.

#include "text/truetype_font.h"

#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "base/utf8.h"
#include "doc/cell_limits.h"
#include "text/box_drawing.h"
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
    atlas.faces.push_back(openRenderedFace(fallbackLocation(*atlas.fallbacks, position)));
    atlas.facePositions.push_back(position);
    return atlas.faces.back() ? int(atlas.faces.size() - 1) : -1;
}

// Ahead text is taken in slices of this many glyphs to rasterise, so that
// what the budget leaves out is never rasterised for nothing in bulk.
constexpr std::size_t aheadSlice = 256;

// What one batch found and still has to rasterise.
struct Batch {
    bool shown = true;              // which text is being taken, the shown or the ahead
    bool changed = false;           // something was looked for or rasterised
    bool needsReplacement = false;  // a code point taken draws as U+FFFD
    std::vector<AtlasGlyph*> queue;
};

// Takes one code point of the batch's text: the glyph is mapped first if the
// code point was never looked for; a ready glyph marks its sheet as used,
// any other is queued to be rasterised.
void take(FontAtlas& atlas, std::uint32_t c, Batch& batch) {
    if (!drawable(c)) {
        return;
    }
    auto known = atlas.glyphMap.find(c);
    if (known == atlas.glyphMap.end()) {
        if (atlas.absent.contains(c)) {
            batch.needsReplacement = true;
            return;
        }
        // A code point is looked for once: afterwards it is mapped or absent.
        batch.changed = true;
        bool found = mapCodePoint(atlas, c, [&](int face, int glyph) {
            AtlasGlyph& entry = atlas.glyphs.emplace_back();
            entry.face = face;
            entry.glyphIndex = glyph;
            entry.page = -1;
            return &entry;
        });
        if (!found) {
            atlas.absent.insert(c);
            batch.needsReplacement = true;
            return;
        }
        known = atlas.glyphMap.find(c);
    }
    AtlasGlyph& entry = *known->second;
    if (entry.ready) {
        useSheetOf(atlas, entry, batch.shown);
        batch.needsReplacement = batch.needsReplacement || entry.refused;
    } else if (!entry.queued) {
        entry.queued = true;
        batch.queue.push_back(&entry);
    }
}

// Rasterises the queued glyphs and adds their images to the sheets; glyphs
// without an image are ready at once. False when the budget left images out.
bool rasteriseQueue(FontAtlas& atlas, Batch& batch) {
    std::vector<GlyphImage> images;
    for (AtlasGlyph* entry : batch.queue) {
        entry->queued = false;
        GlyphImage image{entry, {}};
        renderEntry(atlas, *entry, image.coverage);
        batch.changed = true;
        batch.needsReplacement = batch.needsReplacement || entry->refused;
        if (entry->width > 0 && entry->height > 0) {
            images.push_back(std::move(image));
        } else {
            entry->page = -1;
            entry->ready = true;
        }
    }
    batch.queue.clear();
    return images.empty() || addToSheet(atlas, images, batch.shown);
}

// The replacement glyph, once a code point taken draws as it.
void prepareReplacement(FontAtlas& atlas, Batch& batch) {
    if (batch.needsReplacement) {
        take(atlas, 0xFFFD, batch);
        rasteriseQueue(atlas, batch);
    }
}

bool addGlyphs(FontAtlas& atlas, std::u32string_view shown, std::u32string_view ahead,
               Uint32 start) {
    if (!atlas.isTrueType || atlas.kind != AtlasKind::Static || atlas.faces.empty()) {
        return false;
    }
    ++atlas.batches;
    // The sheets of ready ahead glyphs are kept while the shown text can
    // do without them.
    for (char32_t c : ahead) {
        if (auto known = atlas.glyphMap.find(std::uint32_t(c)); known != atlas.glyphMap.end()) {
            useSheetOf(atlas, *known->second, false);
        }
    }
    // Making room for the shown text may drop older sheets that hold some of
    // it (addToSheet); those glyphs are taken again, onto the sheets this
    // batch fills, which it never drops.
    Batch batch;
    for (;;) {
        for (char32_t c : shown) {
            take(atlas, std::uint32_t(c), batch);
        }
        if (batch.needsReplacement) {
            take(atlas, 0xFFFD, batch);
        }
        if (batch.queue.empty()) {
            break;
        }
        rasteriseQueue(atlas, batch);
    }

    // Ahead text, the replacement glyph it needs included, only as far as
    // the budget allows: it is shown text in the batch that shows it.
    batch.shown = false;
    batch.needsReplacement = false;
    for (std::size_t at = 0; at < ahead.size();) {
        while (at < ahead.size() && batch.queue.size() < aheadSlice) {
            take(atlas, std::uint32_t(ahead[at++]), batch);
        }
        if (!rasteriseQueue(atlas, batch)) {
            break;
        }
    }
    prepareReplacement(atlas, batch);
    trimSheets(atlas);
    if (!batch.changed) {
        return false;
    }
    printStatistics(atlas, start);
    return true;
}

// The advance of the glyph at the face's size and rendering (whole pixels
// when it is hinted), in 26.6 pixels; 0 when the font has no glyph for the
// code point, or gives it an advance past `limit` pixels, which no real font
// does.
FT_Pos advanceOf(const FontFace& face, char32_t c, int limit) {
    FT_UInt glyph = FT_Get_Char_Index(face.face, FT_ULong(c));
    if (glyph == 0 || FT_Load_Glyph(face.face, glyph, face.loadFlags) != 0) {
        return 0;
    }
    FT_Pos advance = face.face->glyph->advance.x;
    return advance >= 0 && advance <= FT_Pos(limit) * 64 ? advance : 0;
}

// Whole pixels of a 26.6 value, rounded up; less than an eighth of a pixel
// past a whole one, a trace from the font's units, does not count.
int ceilPixels(FT_Pos value) {
    return int((value + 63 - 8) >> 6);
}

// The rows a glyph's ink takes above and below the baseline at the face's
// size and rendering; nothing when the face lacks the code point.
std::optional<std::pair<int, int>> inkRows(FontFace& face, char32_t c) {
    FT_UInt glyph = FT_Get_Char_Index(face.face, FT_ULong(c));
    if (glyph == 0 || FT_Load_Glyph(face.face, glyph, face.loadFlags) != 0 ||
        face.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
        !outlineFitsSize(face.face->glyph->outline, face.lineHeight)) {
        return std::nullopt;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&face.face->glyph->outline, &box);
    return std::pair{ceilPixels(box.yMax), ceilPixels(-box.yMin)};
}

// The width of the cell: the advance of '0' for a monospaced font, the
// average of printable ASCII for another; half the em for a font with
// neither.
int cellWidthOf(const FontFace& face, bool fixedWidth) {
    const int em = std::max(1, int(std::ceil(face.emSize)));
    // An advance as far as an outline may reach from its origin (see
    // outlineFitsSize) is absurd; the cell never takes it.
    const int limit = std::min(maxCellSize, maxOutlineReach * std::max(em, 8));
    FT_Pos width = fixedWidth ? advanceOf(face, U'0', limit) : 0;
    if (width == 0) {
        std::int64_t sum = 0;
        int count = 0;
        for (char32_t c = 0x20; c < 0x7F; ++c) {
            if (FT_Pos advance = advanceOf(face, c, limit); advance > 0) {
                sum += advance;
                ++count;
            }
        }
        width = count > 0 ? FT_Pos(sum / count) : 0;
    }
    return width > 0 ? std::max(1, ceilPixels(width)) : std::max(1, em / 2);
}

}  // namespace

void renderEntry(FontAtlas& atlas, AtlasGlyph& entry, std::vector<unsigned char>& coverage) {
    const TextLine& line = atlas.line;
    const GlyphBox box{atlas.glyphBox.width > 0 ? atlas.glyphBox.width : line.cellWidth,
                       atlas.glyphBox.height > 0 ? atlas.glyphBox.height : line.height};
    if (entry.face == drawnBoxFace) {
        drawBoxGlyph(char32_t(entry.glyphIndex), box.width, std::min(box.height, glyphBufferSize),
                     entry, coverage);
        return;
    }
    FontFace& face = *atlas.faces[std::size_t(entry.face)];
    setEmSize(face, atlas.pixelHeight);
    // A cell taller than the line (a "char" setting) holds it in its middle.
    const int baselineRow = line.baselineRow + std::max(0, (box.height - line.height) / 2);
    renderGlyph(face, entry.glyphIndex, baselineRow, box, entry, coverage);
    // Said once per file for the whole process: every atlas of the font,
    // and each opening of the prompt, opens it again.
    static std::set<std::string> reported;
    if (entry.refused && reported.insert(face.path).second) {
        std::fprintf(stderr,
                     "Some glyphs of %s are far larger than the text size; they show as the "
                     "replacement glyph\n",
                     face.path.c_str());
    }
}

bool usablePixelHeight(int height) {
    return height > 0 && height <= maxCellSize;
}

FontGeometry fontGeometry(int ascender, int descender, int lineUnits, int unitsPerEm,
                          float emPixels) {
    // A trace of a pixel past a whole one, from rounding the font's units,
    // does not count.
    auto up = [](double pixels) { return int(std::ceil(pixels - 1.0 / 64)); };
    const double scale = double(emPixels) / double(std::max(unitsPerEm, 1));
    FontGeometry g;
    g.ascent = std::max(0, up(ascender * scale));
    g.descent = std::max(0, up(-double(descender) * scale));
    g.lineHeight = std::max({up(lineUnits * scale), g.ascent + g.descent, 1});
    g.baselineRow = g.ascent + (g.lineHeight - g.ascent - g.descent) / 2;
    return g;
}

std::unique_ptr<FontFace> openRenderedFace(const FontLocation& location) {
    std::unique_ptr<FontFace> face = openFontFace(location);
    if (face) {
        setRendering(*face, renderingFor(*face));
    }
    return face;
}

std::optional<TextLine> lineAt(FontAtlas& atlas, float emSize) {
    if (atlas.faces.empty() || !atlas.faces.front()) {
        return std::nullopt;
    }
    FontFace& face = *atlas.faces.front();
    setEmSize(face, emSize);
    FT_Face f = face.face;
    FontGeometry g = fontGeometry(f->ascender, f->descender, lineUnits(f), f->units_per_EM, emSize);
    TextLine line{g.lineHeight, g.baselineRow, 0, FT_IS_FIXED_WIDTH(f) != 0};
    // Fonts often give an ascent that the accents of capitals, hinted, pass
    // by a pixel, and some a descent that their descenders pass: they take
    // the line's room beyond ascent and descent, and the line grows by what
    // that does not hold.
    int above = g.ascent;
    int below = g.descent;
    for (char32_t c : {U'\u00C5', U'\u00C9', U'\u00D6', U'g', U'y'}) {
        if (std::optional<std::pair<int, int>> ink = inkRows(face, c)) {
            above = std::max(above, ink->first);
            below = std::max(below, ink->second);
        }
    }
    // A font may declare any ascent; the line stays within the largest cell.
    line.height = std::min(std::max(g.lineHeight, above + below), maxCellSize);
    line.baselineRow = std::min(above + std::max(0, line.height - above - below) / 2, line.height);
    line.cellWidth = cellWidthOf(face, line.fixedWidth);
    return line;
}

void measureLine(FontAtlas& atlas) {
    if (std::optional<TextLine> line = lineAt(atlas, atlas.pixelHeight)) {
        atlas.line = *line;
    }
}

std::unique_ptr<FontAtlas> loadTrueTypeFont(const FontLocation& location, int pixelHeight) {
    if (!usablePixelHeight(pixelHeight)) {
        return nullptr;
    }
    std::unique_ptr<FontFace> face = openRenderedFace(location);
    if (!face) {
        return nullptr;
    }
    auto atlas = std::make_unique<FontAtlas>();
    atlas->isTrueType = true;
    atlas->fontPath = location;
    atlas->pixelHeight = float(pixelHeight);
    atlas->faces.push_back(std::move(face));
    atlas->facePositions.push_back(-1);
    measureLine(*atlas);
    setSheetLimits(*atlas);
    return atlas;
}

std::unique_ptr<FontAtlas> loadTrueTypeFont(const std::string& name, int pixelHeight) {
    std::optional<FontLocation> location = existingFontFile(name);
    return location ? loadTrueTypeFont(*location, pixelHeight) : nullptr;
}

std::pair<int, int> fontCellSize(const FontAtlas& atlas) {
    if (atlas.line.height > 0) {
        return {atlas.line.cellWidth, atlas.line.height};
    }
    int em = std::max(1, int(std::ceil(atlas.pixelHeight)));
    return {std::max(1, em / 2), em};
}

bool findGlyph(FontAtlas& atlas, std::uint32_t codePoint, int& face, int& glyph) {
    if (atlas.faces.empty() || !drawable(codePoint)) {
        return false;
    }
    if (isDrawnBox(codePoint)) {
        face = drawnBoxFace;
        glyph = int(codePoint);
        return true;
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

bool ensureGlyphs(FontAtlas& atlas, std::u32string_view shown, std::u32string_view ahead) {
    return addGlyphs(atlas, shown, ahead, SDL_GetTicks());
}

bool ensureGlyphsUtf8(FontAtlas& atlas, std::string_view text) {
    if (!atlas.isTrueType) {
        return true;
    }
    return addGlyphs(atlas, {}, decodeUtf8String(text), SDL_GetTicks());
}

bool glyphReady(const FontAtlas& atlas, std::uint32_t codePoint) {
    if (!atlas.isTrueType || atlas.kind != AtlasKind::Static || !drawable(codePoint)) {
        return true;
    }
    if (auto known = atlas.glyphMap.find(codePoint); known != atlas.glyphMap.end()) {
        if (!known->second->ready) {
            return false;
        }
        if (!known->second->refused) {
            return true;
        }
    } else if (!atlas.absent.contains(codePoint)) {
        return false;
    }
    // It draws as U+FFFD, or as nothing when no font has that either.
    auto replacement = atlas.glyphMap.find(0xFFFD);
    return replacement != atlas.glyphMap.end() ? replacement->second->ready
                                               : atlas.absent.contains(0xFFFD);
}

void setGlyphBox(FontAtlas& atlas, int cellWidth, int cellHeight) {
    GlyphBox box{cellWidth, cellHeight};
    if (!atlas.isTrueType || atlas.glyphBox == box) {
        return;
    }
    atlas.glyphBox = box;
    if (atlas.kind == AtlasKind::Static) {
        clearSheet(atlas);
    }
}

void setPixelHeight(FontAtlas& atlas, int height) {
    if (!atlas.isTrueType || !usablePixelHeight(height)) {
        return;
    }
    const bool changed = float(height) != atlas.pixelHeight;
    atlas.pixelHeight = float(height);
    if (atlas.faces.empty() || !changed) {
        return;
    }
    measureLine(atlas);
    if (atlas.kind == AtlasKind::Streaming) {
        return;
    }
    atlas.bitmapCellWidth = atlas.bitmapCellHeight = 0;
    clearSheet(atlas);
}

}  // namespace quillmoss
