// Builds atlases of the built-in bitmap fonts.

#include "text/bitmap_font.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "text/draw_target.h"
#include "text/glyph_data.h"
#include "text/glyph_sheet.h"
#include "text/unifont.h"

namespace quillmoss {

namespace {

// Typographic characters code page 437 lacks, drawn with an ASCII stand-in.
// U+FFFD makes every unmapped code point draw as '#'.
constexpr std::pair<std::uint32_t, char> aliases[] = {
    {0xFFFD, '#'},  {0x2013, '-'}, {0x2014, '-'}, {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''},
    {0x201B, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x201E, '"'},  {0x201F, '"'},
};

// Sheets of Unifont glyphs: 64 x 32 glyphs of 8 x 16 pixels each.
constexpr int unifontSheetSide = 512;

// The sheet to put an image of the glyph's size on, placing it there: the
// one being filled or a new one. False when the budget allows no new one or
// it cannot be made.
bool placeOnSheet(FontAtlas& atlas, AtlasGlyph& g) {
    ShelfCursor& cursor = atlas.shelf;
    if (!atlas.pages.empty() && shelfPlace(cursor, unifontSheetSide, unifontSheetSide, g)) {
        g.page = cursor.page;
        return true;
    }
    const std::size_t bytes = std::size_t(unifontSheetSide) * unifontSheetSide * 4;
    if (atlas.sheetBytes + bytes > atlas.sheetBudget) {
        return false;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA8888, SDL_TEXTUREACCESS_STATIC,
                          unifontSheetSide, unifontSheetSide);
    if (!texture) {
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, atlas.inkColor.r, atlas.inkColor.g, atlas.inkColor.b);
    GlyphPage& page = atlas.pages.emplace_back();
    page.texture = texture;
    page.side = unifontSheetSide;
    atlas.sheetBytes += bytes;
    cursor = ShelfCursor{int(atlas.pages.size() - 1), 0, 0, 0};
    shelfPlace(cursor, unifontSheetSide, unifontSheetSide, g);
    g.page = cursor.page;
    return true;
}

}  // namespace

void addUnifontGlyph(FontAtlas& atlas, char32_t c) {
    if (!atlas.isBitmap || c < 0x20 || atlas.glyphMap.contains(std::uint32_t(c)) ||
        atlas.absent.contains(std::uint32_t(c))) {
        return;
    }
    if (!atlas.unifontLooked) {
        atlas.unifont = unifont();
        atlas.unifontLooked = true;
    }
    UnifontGlyph glyph;
    if (!atlas.unifont || !unifontGlyph(*atlas.unifont, c, glyph)) {
        atlas.absent.insert(std::uint32_t(c));
        return;
    }
    AtlasGlyph image;
    image.width = glyph.width;
    image.height = atlas.bitmapCellHeight > 0 ? std::min(atlas.bitmapCellHeight, 16) : 16;
    image.advance = glyph.width;
    if (!placeOnSheet(atlas, image)) {
        atlas.absent.insert(std::uint32_t(c));
        return;
    }
    // Each row of the image takes the ink of as many of Unifont's rows.
    const int step = 16 / image.height;
    std::vector<Uint32> pixels(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        std::uint16_t bits = 0;
        for (int k = 0; k < step; ++k) {
            bits |= glyph.rows[std::size_t(y) * std::size_t(step) + std::size_t(k)];
        }
        for (int x = 0; x < image.width; ++x) {
            pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] =
                coveragePixel((bits & (0x8000 >> x)) ? 255 : 0);
        }
    }
    SDL_Rect area = {image.atlasX, image.atlasY, image.width, image.height};
    SDL_UpdateTexture(atlas.pages[std::size_t(image.page)].texture, &area, pixels.data(),
                      image.width * 4);
    atlas.pages[std::size_t(image.page)].glyphs.push_back(&atlas.glyphs.emplace_back(image));
    atlas.glyphMap[std::uint32_t(c)] = &atlas.glyphs.back();
}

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
        g.page = -1;
        atlas.glyphMap.try_emplace(cp437CodePoints[i], &g);
    }
    for (auto [codePoint, standIn] : aliases) {
        AtlasGlyph* g = atlas.glyphMap.at(static_cast<unsigned char>(standIn));
        atlas.glyphMap.try_emplace(codePoint, g);
    }
    return true;
}

}  // namespace quillmoss
