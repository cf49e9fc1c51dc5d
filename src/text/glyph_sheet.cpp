#include "text/glyph_sheet.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "text/draw_target.h"

namespace quillmoss {

namespace {

// Sheet textures start this many rows high and double as they fill.
constexpr int firstPageRows = 64;

// Image offsets are kept far from the int limits, so that adding a cell
// position to them cannot overflow, whatever a broken font says.
constexpr std::int64_t maxShift = 1 << 20;

int clampShift(std::int64_t value) {
    return int(std::clamp(value, -maxShift, maxShift));
}

void destroyTexture(GlyphPage& page) {
    if (page.texture) {
        SDL_DestroyTexture(page.texture);
        page.texture = nullptr;
    }
}

void makeTexture(const FontAtlas& atlas, GlyphPage& page) {
    destroyTexture(page);
    page.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA8888, SDL_TEXTUREACCESS_STATIC,
                                     page.width, page.rows);
    if (!page.texture) {
        return;
    }
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(page.texture, atlas.inkColor.r, atlas.inkColor.g, atlas.inkColor.b);
    SDL_UpdateTexture(page.texture, nullptr, page.pixels.data(), page.width * 4);
}

// Makes room for rows rows, doubling; true when the texture must be made again.
bool growPage(GlyphPage& page, int rows, int width, int limit) {
    if (page.width == 0) {
        page.width = width;
    }
    if (rows <= page.rows) {
        return false;
    }
    int grown = std::max(page.rows, firstPageRows);
    while (grown < rows) {
        grown *= 2;
    }
    page.rows = std::min(grown, limit);
    page.pixels.resize(std::size_t(page.width) * std::size_t(page.rows), 0);
    return true;
}

}  // namespace

void renderGlyph(FontFace& face, int glyph, int baselineRow, AtlasGlyph& entry,
                 std::vector<unsigned char>& coverage) {
    entry.glyphIndex = glyph;
    entry.width = entry.height = 0;
    entry.offsetX = entry.offsetY = entry.advance = 0;
    entry.empty = true;
    coverage.clear();
    if (FT_Load_Glyph(face.face, FT_UInt(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return;
    }
    FT_GlyphSlot slot = face.face->glyph;
    entry.advance = int(slot->advance.x / 64);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0) {
        return;
    }
    entry.empty = false;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) {
        return;
    }
    entry.width = int(std::min<unsigned>(bitmap.width, glyphBufferSize));
    entry.height = int(std::min<unsigned>(bitmap.rows, glyphBufferSize));
    entry.offsetX = clampShift(slot->bitmap_left);
    entry.offsetY = clampShift(std::int64_t(baselineRow) - slot->bitmap_top);
    coverage.resize(std::size_t(entry.width) * std::size_t(entry.height));
    for (int i = 0; i < entry.height; ++i) {
        std::copy_n(bitmap.buffer + std::ptrdiff_t(i) * bitmap.pitch, entry.width,
                    coverage.begin() + std::ptrdiff_t(i) * entry.width);
    }
}

void packGlyphs(ShelfCursor& cursor, int pageWidth, int pageHeight,
                std::vector<AtlasGlyph*>& glyphs) {
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const AtlasGlyph* a, const AtlasGlyph* b) {
        return a->height > b->height;
    });
    for (AtlasGlyph* g : glyphs) {
        if (g->width >= pageWidth || g->height > pageHeight) {
            g->page = -1;
            continue;
        }
        if (cursor.x > 0 && (cursor.x + g->width >= pageWidth || g->height > cursor.rowHeight)) {
            cursor.rowTop += cursor.rowHeight;
            cursor.x = 0;
        }
        if (cursor.x == 0) {
            cursor.rowHeight = g->height;
        }
        if (cursor.rowTop + cursor.rowHeight > pageHeight) {
            ++cursor.page;
            cursor.rowTop = 0;
        }
        g->page = cursor.page;
        g->atlasX = cursor.x;
        g->atlasY = cursor.rowTop;
        cursor.x += g->width;
    }
}

void setSheetLimits(FontAtlas& atlas) {
    atlas.maxSheetWidth = atlas.maxSheetHeight = sheetRowLimit;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        // 0 means the renderer states no limit.
        if (info.max_texture_width > 0) {
            atlas.maxSheetWidth = std::min(atlas.maxSheetWidth, info.max_texture_width);
        }
        if (info.max_texture_height > 0) {
            atlas.maxSheetHeight = std::min(atlas.maxSheetHeight, info.max_texture_height);
        }
    }
}

void addToSheet(FontAtlas& atlas, std::vector<GlyphImage>& images) {
    std::vector<AtlasGlyph*> entries;
    entries.reserve(images.size());
    for (GlyphImage& image : images) {
        entries.push_back(image.entry);
    }
    packGlyphs(atlas.shelf, atlas.maxSheetWidth, atlas.maxSheetHeight, entries);

    std::set<int> grown;
    for (const GlyphImage& image : images) {
        const AtlasGlyph& g = *image.entry;
        if (g.page < 0) {
            continue;
        }
        if (std::size_t(g.page) >= atlas.pages.size()) {
            atlas.pages.resize(std::size_t(g.page) + 1);
        }
        GlyphPage& page = atlas.pages[std::size_t(g.page)];
        // Only the first page grows as it fills: an atlas that needs a second
        // one is large, and its later pages start at their full height.
        int rows = g.page == 0 ? g.atlasY + g.height : atlas.maxSheetHeight;
        if (growPage(page, rows, atlas.maxSheetWidth, atlas.maxSheetHeight)) {
            grown.insert(g.page);
        }
        for (int i = 0; i < g.height; ++i) {
            Uint32* row = page.pixels.data() + std::size_t(g.atlasY + i) * std::size_t(page.width);
            for (int j = 0; j < g.width; ++j) {
                row[g.atlasX + j] = coveragePixel(
                    image.coverage[std::size_t(i) * std::size_t(g.width) + std::size_t(j)]);
            }
        }
    }
    for (int index : grown) {
        makeTexture(atlas, atlas.pages[std::size_t(index)]);
    }
    for (const GlyphImage& image : images) {
        const AtlasGlyph& g = *image.entry;
        if (g.page < 0 || grown.contains(g.page)) {
            continue;
        }
        GlyphPage& page = atlas.pages[std::size_t(g.page)];
        if (page.texture) {
            SDL_Rect area = {g.atlasX, g.atlasY, g.width, g.height};
            SDL_UpdateTexture(page.texture, &area,
                              page.pixels.data() + std::size_t(g.atlasY) * std::size_t(page.width) +
                                  std::size_t(g.atlasX),
                              page.width * 4);
        }
    }
}

void clearSheet(FontAtlas& atlas) {
    for (GlyphPage& page : atlas.pages) {
        destroyTexture(page);
    }
    atlas.pages.clear();
    atlas.shelf = ShelfCursor{};
}

}  // namespace quillmoss
