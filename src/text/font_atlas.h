#pragma once

#include <SDL.h>
#include <stb/stb_truetype.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillmoss {

// One glyph entry of a font. Bitmap fonts fill all 256 entries at load time.
struct AtlasGlyph {
    std::int32_t glyphIndex = 0;  // the font's glyph index; 0 = not measured (bitmap fonts keep 0)
    std::int32_t offsetX = 0;     // image position relative to the cell's top-left corner
    std::int32_t offsetY = 0;
    std::int32_t advance = 0;
    bool empty = false;       // no outline, so no image
    std::int32_t atlasX = 0;  // image position in the texture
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
    Static = 0,     // every prepared glyph in one texture, rebuilt when glyphs are added
    Streaming = 1,  // glyphs rasterised one by one into a strip while the prompt is open
};

// Glyph images are rasterised through a coverage buffer of this many pixels
// square; larger images are clipped to it. The streaming strip is this tall.
inline constexpr int glyphBufferSize = 96;

// A loaded font: its glyph entries, the code points mapped to them and the
// texture that holds their images (white ink, coverage in alpha). Owns the
// texture, so it must go before the renderer that made it.
class FontAtlas {
  public:
    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    AtlasKind kind = AtlasKind::Static;
    bool isTrueType = false;
    bool isBitmap = false;
    std::string fontPath;       // TrueType file, read again whenever glyphs must be made
    float pixelHeight = 16.0f;  // bitmap fonts store their cell height here
    int bitmapCellWidth = 0;
    int bitmapCellHeight = 0;
    // Sized once when the font is loaded; glyphMap points into it.
    std::vector<AtlasGlyph> glyphs;
    // Only code points with a prepared glyph; several may share one entry.
    std::unordered_map<std::uint32_t, AtlasGlyph*> glyphMap;
    SDL_Texture* texture = nullptr;

    // Streaming only, between beginStreaming and endStreaming: the open font,
    // the file bytes it points into and one glyph's coverage.
    stbtt_fontinfo fontInfo{};
    std::vector<unsigned char> fontData;
    std::vector<unsigned char> scratch;
    bool streaming = false;
};

// The drawable rectangle for a code point, falling back to U+FFFD. False when
// neither is mapped: the caller leaves the cell empty. A streaming atlas first
// rasterises the code point if it lacks it.
bool lookupGlyph(FontAtlas& atlas, std::uint32_t codePoint, GlyphDraw& out);

// Sets the text colour of the atlas's ink, if it has a texture.
void setTextColor(FontAtlas& atlas, SDL_Color color);

// Draws one code point into the cell whose top-left corner is at window pixel
// (x, y), with the shell's renderer and cell size.
void drawCell(FontAtlas& atlas, std::uint32_t codePoint, int x, int y);

// Releases one atlas and its texture, ending its streaming first.
void destroyFont(std::unique_ptr<FontAtlas> atlas);

}  // namespace quillmoss
