// Builds atlases of the built-in bitmap fonts.

#include "text/bitmap_font.h"

#include <cstdint>
#include <utility>

#include "text/draw_target.h"
#include "text/glyph_data.h"

namespace quillmoss {

namespace {

// Typographic characters code page 437 lacks, drawn with an ASCII stand-in.
// U+FFFD makes every unmapped code point draw as '#'.
constexpr std::pair<std::uint32_t, char> aliases[] = {
    {0xFFFD, '#'},  {0x2013, '-'}, {0x2014, '-'}, {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''},
    {0x201B, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x201E, '"'},  {0x201F, '"'},
};

}  // namespace

SDL_Surface* makeBitmapFontSheet(const unsigned char* data, int rows) {
    SDL_Surface* sheet = SDL_CreateRGBSurface(0, 128, 16 * rows, 32, 0, 0, 0, 0xFF);
    if (!sheet) {
        return nullptr;
    }
    SDL_SetColorKey(sheet, SDL_TRUE, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    SDL_LockSurface(sheet);
    auto* pixels = static_cast<std::uint8_t*>(sheet->pixels);
    for (int i = 0; i < 256; ++i) {
        for (int k = 0; k < rows; ++k) {
            unsigned char bits = data[i * rows + k];
            int y = rows * (i / 16) + k;
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(y) * sheet->pitch);
            for (int b = 7; b >= 0; --b) {
                if (bits & (1 << b)) {
                    row[8 * (i % 16) + (7 - b)] = 0xFFFFFFFF;
                }
            }
        }
    }
    SDL_UnlockSurface(sheet);
    return sheet;
}

bool loadBitmapFont(FontAtlas& atlas, FontType type, int& fontCellWidth, int& fontCellHeight) {
    const unsigned char* data = nullptr;
    if (type == FontType::cga) {
        fontCellWidth = 8;
        fontCellHeight = 8;
        data = glyphData8x8;
    } else if (type == FontType::vga) {
        fontCellWidth = 8;
        fontCellHeight = 16;
        data = glyphData8x16;
    }
    atlas.pixelHeight = float(fontCellHeight);
    atlas.bitmapCellWidth = fontCellWidth;
    atlas.bitmapCellHeight = fontCellHeight;
    atlas.isBitmap = true;
    atlas.glyphs.assign(256, AtlasGlyph{});

    if (data) {
        if (SDL_Surface* sheet = makeBitmapFontSheet(data, fontCellHeight)) {
            atlas.texture = SDL_CreateTextureFromSurface(renderer, sheet);
            SDL_FreeSurface(sheet);
        }
    }

    for (int i = 0; i < 256; ++i) {
        AtlasGlyph& g = atlas.glyphs[i];
        g.atlasX = 8 * (i % 16);
        g.atlasY = fontCellHeight * (i / 16);
        g.width = 8;
        g.height = fontCellHeight;
        g.advance = 8;
        atlas.glyphMap.try_emplace(cp437CodePoints[i], &g);
    }
    for (auto [codePoint, standIn] : aliases) {
        AtlasGlyph* g = atlas.glyphMap.at(static_cast<unsigned char>(standIn));
        atlas.glyphMap.try_emplace(codePoint, g);
    }
    return true;
}

}  // namespace quillmoss
