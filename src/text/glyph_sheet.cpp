#include "text/glyph_sheet.h"

#include <algorithm>
#include <cstdint>

#include "app/shell.h"
#include "text/font_validation.h"

namespace quillmoss {

SheetSize packGlyphs(std::vector<AtlasGlyph*>& glyphs) {
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const AtlasGlyph* a, const AtlasGlyph* b) {
        return a->height > b->height;
    });
    SheetSize size;
    int x = 0;
    int rowTop = 0;
    int rowHeight = glyphs.empty() ? 0 : glyphs.front()->height;
    for (AtlasGlyph* g : glyphs) {
        if (x + g->width >= sheetRowLimit) {
            rowTop += rowHeight;
            rowHeight = g->height;
            x = 0;
        }
        g->atlasX = x;
        g->atlasY = rowTop;
        x += g->width;
        size.width = std::max(size.width, g->atlasX + g->width);
        size.height = std::max(size.height, g->atlasY + g->height);
    }
    return size;
}

void rasteriseGlyph(const stbtt_fontinfo& font, const AtlasGlyph& glyph, float scale,
                    std::vector<unsigned char>& coverage) {
    coverage.assign(std::size_t(glyphBufferSize) * glyphBufferSize, 0);
    if (glyphOutlineIsSafe(font, glyph.glyphIndex)) {
        stbtt_MakeGlyphBitmap(&font, coverage.data(), glyph.width, glyph.height, glyphBufferSize,
                              scale, scale, glyph.glyphIndex);
    }
}

void buildGlyphSheet(FontAtlas& atlas, const stbtt_fontinfo& font, float scale) {
    std::vector<AtlasGlyph*> placed;
    for (AtlasGlyph& g : atlas.glyphs) {
        if (!g.empty && g.glyphIndex != 0 && g.width > 0 && g.height > 0) {
            placed.push_back(&g);
        }
    }
    SheetSize size = packGlyphs(placed);

    SDL_Texture* sheetTexture = nullptr;
    if (SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                            SDL_PIXELFORMAT_BGRA8888)) {
        std::vector<unsigned char> coverage;
        auto* pixels = static_cast<std::uint8_t*>(sheet->pixels);
        for (const AtlasGlyph* g : placed) {
            rasteriseGlyph(font, *g, scale, coverage);
            for (int i = 0; i < g->height; ++i) {
                auto* row = reinterpret_cast<Uint32*>(pixels +
                                                      std::ptrdiff_t(g->atlasY + i) * sheet->pitch);
                for (int j = 0; j < g->width; ++j) {
                    row[g->atlasX + j] =
                        coveragePixel(coverage[std::size_t(glyphBufferSize * i + j)]);
                }
            }
        }
        if (!placed.empty()) {
            sheetTexture = SDL_CreateTextureFromSurface(renderer, sheet);
        }
        SDL_FreeSurface(sheet);
    }
    if (atlas.texture) {
        SDL_DestroyTexture(atlas.texture);
    }
    atlas.texture = sheetTexture;
}

}  // namespace quillmoss
