#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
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

// A loaded font: its glyph entries, the code points mapped to them and the
// texture that holds their images (white ink, coverage in alpha). Owns the
// texture, so it must go before the renderer that made it.
class FontAtlas {
  public:
    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    bool isBitmap = false;
    float pixelHeight = 16.0f;  // bitmap fonts store their cell height here
    int bitmapCellWidth = 0;
    int bitmapCellHeight = 0;
    // Sized once when the font is loaded; glyphMap points into it.
    std::vector<AtlasGlyph> glyphs;
    // Only code points with a prepared glyph; several may share one entry.
    std::unordered_map<std::uint32_t, AtlasGlyph*> glyphMap;
    SDL_Texture* texture = nullptr;
};

// The drawable rectangle for a code point, falling back to U+FFFD. False when
// neither is mapped: the caller leaves the cell empty.
bool lookupGlyph(FontAtlas& atlas, std::uint32_t codePoint, GlyphDraw& out);

// Sets the text colour of the atlas's ink, if it has a texture.
void setTextColor(FontAtlas& atlas, SDL_Color color);

// Draws one code point into the cell whose top-left corner is at window pixel
// (x, y), with the shell's renderer and cell size.
void drawCell(FontAtlas& atlas, std::uint32_t codePoint, int x, int y);

// Releases one atlas and its texture.
void destroyFont(std::unique_ptr<FontAtlas> atlas);

}  // namespace quillmoss
