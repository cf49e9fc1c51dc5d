#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text/font_face.h"
#include "text/font_lookup.h"

namespace quillmoss {

struct Unifont;

// One glyph entry of a font. Bitmap fonts fill all 256 entries at load time.
struct AtlasGlyph {
    std::int32_t glyphIndex = 0;  // TrueType: the face's glyph index (bitmap fonts keep 0)
    std::int32_t face = 0;        // TrueType: which of the atlas's faces the glyph comes from
                                  // (drawnBoxFace: drawn by the program, glyphIndex the code point)
    std::int32_t page = 0;        // static TrueType: which sheet holds the image, -1 for none;
                                  // bitmap: -1 for the font's own texture
    std::int32_t offsetX = 0;     // image position: right of the glyph's origin, and down
    std::int32_t offsetY = 0;     // from the cell's top (bitmap fonts: the cell's corner)
    std::int32_t advance = 0;     // pixels from the origin to the next glyph's
    bool empty = false;           // no outline, so no image
    bool refused = false;         // TrueType: an outline absurd for the size, drawn as U+FFFD
    bool ready = false;           // static TrueType: measured at the current size and box, and
                                  // its image, if it has one, on a sheet
    bool queued = false;          // static TrueType: waiting in a batch to be rasterised
    std::int32_t atlasX = 0;      // image position in the texture
    std::int32_t atlasY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What a caller needs to draw one cell.
struct GlyphDraw {
    SDL_Rect src{};  // in the atlas texture
    SDL_Rect dst{};  // relative to the cell's top-left corner
    SDL_Texture* texture = nullptr;
    bool stretchToCell = false;  // bitmap glyphs fill the whole cell
    int advance = 0;
};

enum class AtlasKind : std::int32_t {
    Static = 0,     // prepared glyphs in sheet textures that batches add to
    Streaming = 1,  // glyphs rasterised one by one into a strip while the prompt is open
};

// Glyph images are at most this many pixels high, the cell's rows, and
// twice as wide: a wide character's two cells and what a mark reaches over
// the cell before. The streaming strip is this tall.
inline constexpr int glyphBufferSize = 96;
inline constexpr int glyphImageWidth = 2 * glyphBufferSize;

// The cell glyphs are drawn into. Images keep only the rows of the cell and
// the columns from a cell left of the glyph's origin to three cells right of
// it, so that none needs a large image; drawing clips them to the cells of
// their character, so that no glyph draws over its neighbours. 0 x 0 until
// the atlas is told its cell, which then is the font's own.
struct GlyphBox {
    int width = 0;
    int height = 0;
    bool operator==(const GlyphBox&) const = default;
};

// TrueType: the font's line at its size: its height and the row of its
// baseline from the top (with room for the tallest accented capitals), the
// width of its cell, and whether all its letters have that width.
struct TextLine {
    int height = 0;
    int baselineRow = 0;
    int cellWidth = 0;
    bool fixedWidth = true;
};

// The face of the entries of box-drawing, block and shade characters, which
// the program draws to fill the cell itself.
inline constexpr std::int32_t drawnBoxFace = -1;

// What the sheets of a static TrueType atlas may hold, in bytes of texture
// pixels, before the least recently used ones are dropped.
inline constexpr std::size_t defaultSheetBudget = std::size_t(64) << 20;

// One sheet texture of a static TrueType atlas, square, and the entries
// whose images it holds. A dropped sheet has no texture; its slot is taken
// again by the next sheet.
struct GlyphPage {
    SDL_Texture* texture = nullptr;
    int side = 0;
    std::uint64_t lastUse = 0;   // batchUse of the last batch that needed one of its images
    std::uint64_t lastFill = 0;  // the last batch that placed an image on it
    std::vector<AtlasGlyph*> glyphs;
};

// Where the shelf packer of a static sheet puts the next image.
struct ShelfCursor {
    int page = 0;  // the sheet being filled
    int x = 0;
    int rowTop = 0;
    int rowHeight = 0;  // the height of the current row's first (tallest) image
};

// A loaded font: its glyph entries, the code points mapped to them and the
// textures that hold their images (white ink, coverage in alpha). Owns the
// textures, so it must go before the renderer that made them.
class FontAtlas {
  public:
    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    AtlasKind kind = AtlasKind::Static;
    bool isTrueType = false;
    bool isBitmap = false;
    FontLocation fontPath;      // the TrueType file and the face in it
    float pixelHeight = 16.0f;  // bitmap fonts store their cell height here
    int bitmapCellWidth = 0;
    int bitmapCellHeight = 0;
    // Entries only ever get added (until streaming ends), so glyphMap's
    // pointers into them stay valid.
    std::deque<AtlasGlyph> glyphs;
    // Only code points with a prepared glyph; several may share one entry.
    std::unordered_map<std::uint32_t, AtlasGlyph*> glyphMap;
    // TrueType: the entry of each (face, glyph index) prepared so far.
    std::unordered_map<std::uint64_t, AtlasGlyph*> glyphEntries;
    // TrueType: code points neither the font nor a fallback font has; they
    // draw as U+FFFD and are not looked for again.
    std::unordered_set<std::uint32_t> absent;
    // The bitmap font's sheet, or the streaming strip.
    SDL_Texture* texture = nullptr;

    // TrueType: the open faces, the font's own first and then the fallback
    // fonts opened so far; which fallback position each came from (-1 for the
    // font's own) and the fallback list once a code point was missing.
    std::vector<std::unique_ptr<FontFace>> faces;
    std::vector<int> facePositions;
    FallbackList fallbacks;
    bool fallbacksSorted = false;

    // Static TrueType: the sheets, where the next image goes and the largest
    // texture the renderer takes; the bytes of sheet pixels held, and the
    // most they may hold (more only for what one batch must show); the
    // count of batches so far, which marks what each sheet was last used
    // for (batchUse).
    std::vector<GlyphPage> pages;
    ShelfCursor shelf;
    int maxSheetWidth = 0;
    int maxSheetHeight = 0;
    std::size_t sheetBytes = 0;
    std::size_t sheetBudget = defaultSheetBudget;
    std::uint64_t batches = 0;
    // TrueType: the cell glyph images are made for, and the font's line.
    GlyphBox glyphBox;
    TextLine line;
    SDL_Color inkColor = {255, 255, 255, 255};

    // Bitmap: where the glyphs for what code page 437 lacks come from, once
    // looked for (addUnifontGlyph); they go on `pages`.
    const Unifont* unifont = nullptr;
    bool unifontLooked = false;

    // Streaming only, between beginStreaming and endStreaming: one glyph's
    // coverage.
    std::vector<unsigned char> scratch;
    bool streaming = false;
};

// The drawable rectangle for a code point, falling back to U+FFFD for a code
// point that is not mapped or whose outline was refused. False when neither
// can be drawn: the caller leaves the cell empty. A streaming atlas first
// rasterises the code point (or the replacement) if it lacks it. A static
// glyph that is not ready has no texture, so it draws nothing.
bool lookupGlyph(FontAtlas& atlas, std::uint32_t codePoint, GlyphDraw& out);

// Sets the text colour of the atlas's ink, on every texture it has and will make.
void setTextColor(FontAtlas& atlas, SDL_Color color);

// Draws one grapheme cluster into `cells` cells whose top-left corner is at
// window pixel (x, y), with the shell's renderer and cell size. The first
// code point's glyph sits in the middle of the cells, clipped to them (a wide
// character takes two); combining marks and other code points of no width
// are drawn over it where the font puts them; default-ignorable ones draw
// nothing, and a code point no font has draws as U+FFFD. A bitmap font
// draws the cluster composed where Unicode composes it, its marks from
// Unifont.
void drawCluster(FontAtlas& atlas, std::u32string_view cluster, int cells, int x, int y);

// drawCluster for a cluster of one code point in one cell.
void drawCell(FontAtlas& atlas, std::uint32_t codePoint, int x, int y);

// Releases one atlas and its texture, ending its streaming first.
void destroyFont(std::unique_ptr<FontAtlas> atlas);

}  // namespace quillmoss
