#include "text/glyph_sheet.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "text/draw_target.h"

namespace quillmoss {

namespace {

// Sheets hold some sixty images of the largest size their glyphs can have,
// so that a page of a few small glyphs costs little and the budget is spent
// in steps far smaller than itself.
constexpr int sheetImagesPerSide = 8;
constexpr int smallestSheet = 256;

std::size_t sheetBytes(int side) {
    return std::size_t(side) * std::size_t(side) * 4;
}

// The side of the atlas's next sheet.
int sheetSide(const FontAtlas& atlas) {
    const GlyphBox& box = atlas.glyphBox;
    int image = box.width > 0 && box.height > 0
                    ? std::max(box.width, box.height)
                    : int(std::ceil(std::clamp(atlas.pixelHeight, 1.0f, 4096.0f)));
    int side = std::clamp(std::min(image, glyphBufferSize) * sheetImagesPerSide, smallestSheet,
                          sheetRowLimit);
    int limit = std::min(atlas.maxSheetWidth, atlas.maxSheetHeight);
    return limit > 0 ? std::min(side, limit) : side;
}

void dropSheet(FontAtlas& atlas, GlyphPage& page) {
    for (AtlasGlyph* g : page.glyphs) {
        g->ready = false;
        g->page = -1;
    }
    std::vector<AtlasGlyph*>().swap(page.glyphs);
    SDL_DestroyTexture(page.texture);
    page.texture = nullptr;
    atlas.sheetBytes -= sheetBytes(page.side);
    page.side = 0;
}

// Drops sheets last used before the mark `before`, least recently used
// first, until `room` more bytes would stay within the budget or no such
// sheet is left.
void dropOldest(FontAtlas& atlas, std::size_t room, std::uint64_t before) {
    while (atlas.sheetBytes + room > atlas.sheetBudget) {
        GlyphPage* oldest = nullptr;
        for (GlyphPage& page : atlas.pages) {
            if (page.texture && page.lastUse < before &&
                (!oldest || page.lastUse < oldest->lastUse)) {
                oldest = &page;
            }
        }
        if (!oldest) {
            return;
        }
        dropSheet(atlas, *oldest);
    }
}

enum class Placement { placed, tooLarge, overBudget, noTexture };

// Makes an empty sheet the one being filled, dropping what the budget asks
// for first.
Placement openSheet(FontAtlas& atlas, bool shown) {
    const int side = sheetSide(atlas);
    const std::size_t bytes = sheetBytes(side);
    const std::uint64_t now = batchUse(atlas, shown);
    dropOldest(atlas, bytes, now);
    // Then, for shown text, older sheets that hold some of it: what it needs
    // of them is rasterised again onto the sheets this batch fills, so that
    // its glyphs, however scattered, cost no more than they would packed.
    while (shown && atlas.sheetBytes + bytes > atlas.sheetBudget) {
        auto older = std::find_if(
            atlas.pages.begin(), atlas.pages.end(),
            [&](const GlyphPage& page) { return page.texture && page.lastFill < atlas.batches; });
        if (older == atlas.pages.end()) {
            break;
        }
        dropSheet(atlas, *older);
    }
    if (atlas.sheetBytes + bytes > atlas.sheetBudget && !shown) {
        return Placement::overBudget;
    }
    auto free = std::find_if(atlas.pages.begin(), atlas.pages.end(),
                             [](const GlyphPage& page) { return !page.texture; });
    std::size_t slot = std::size_t(free - atlas.pages.begin());
    if (free == atlas.pages.end()) {
        atlas.pages.emplace_back();
    }
    // Only the rectangles of placed images are ever drawn, so the rest of a
    // sheet needs no pixels of its own.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!texture) {
        return Placement::noTexture;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, atlas.inkColor.r, atlas.inkColor.g, atlas.inkColor.b);
    GlyphPage& page = atlas.pages[slot];
    page.texture = texture;
    page.side = side;
    page.lastUse = now;
    page.lastFill = atlas.batches;
    atlas.sheetBytes += bytes;
    atlas.shelf = ShelfCursor{int(slot), 0, 0, 0};
    return Placement::placed;
}

Placement place(FontAtlas& atlas, AtlasGlyph& g, bool shown) {
    ShelfCursor& cursor = atlas.shelf;
    bool filling = cursor.page >= 0 && std::size_t(cursor.page) < atlas.pages.size() &&
                   atlas.pages[std::size_t(cursor.page)].texture;
    int side = filling ? atlas.pages[std::size_t(cursor.page)].side : sheetSide(atlas);
    if (g.width >= side || g.height > side) {
        return Placement::tooLarge;
    }
    if (!filling || !shelfPlace(cursor, side, side, g)) {
        if (Placement opened = openSheet(atlas, shown); opened != Placement::placed) {
            return opened;
        }
        shelfPlace(cursor, side, side, g);
    }
    GlyphPage& page = atlas.pages[std::size_t(cursor.page)];
    g.page = cursor.page;
    page.glyphs.push_back(&g);
    page.lastUse = std::max(page.lastUse, batchUse(atlas, shown));
    page.lastFill = atlas.batches;
    return Placement::placed;
}

void upload(const GlyphPage& page, const GlyphImage& image, std::vector<Uint32>& pixels) {
    const AtlasGlyph& g = *image.entry;
    pixels.resize(image.coverage.size());
    std::transform(image.coverage.begin(), image.coverage.end(), pixels.begin(), coveragePixel);
    SDL_Rect area = {g.atlasX, g.atlasY, g.width, g.height};
    SDL_UpdateTexture(page.texture, &area, pixels.data(), g.width * 4);
}

}  // namespace

bool outlineFitsSize(const FT_Outline& outline, float pixelHeight) {
    if (outline.n_points > maxOutlinePoints || outline.n_contours > maxOutlineContours) {
        return false;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // 26.6 pixels.
    const auto reach = FT_Pos(maxOutlineReach * std::max(double(pixelHeight), 8.0) * 64);
    return box.xMin >= -reach && box.yMin >= -reach && box.xMax <= reach && box.yMax <= reach;
}

void renderGlyph(FontFace& face, int glyph, int baselineRow, GlyphBox box, AtlasGlyph& entry,
                 std::vector<unsigned char>& coverage) {
    entry.glyphIndex = glyph;
    entry.width = entry.height = 0;
    entry.offsetX = entry.offsetY = entry.advance = 0;
    entry.empty = true;
    entry.refused = false;
    coverage.clear();
    if (FT_Load_Glyph(face.face, FT_UInt(glyph), face.loadFlags) != 0) {
        return;
    }
    FT_GlyphSlot slot = face.face->glyph;
    // Hinted advances are whole pixels already; others round to the nearest.
    entry.advance = int((std::clamp<FT_Pos>(slot->advance.x, 0, FT_Pos(1) << 24) + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0) {
        return;
    }
    entry.empty = false;
    FT_Outline& outline = slot->outline;
    if (!outlineFitsSize(outline, face.lineHeight)) {
        entry.refused = true;
        return;
    }
    // The pixels the outline touches, in columns right of the origin and
    // rows down from the top of the cell; the outline is within a few
    // thousand pixels, so none of this overflows.
    FT_BBox cbox;
    FT_Outline_Get_CBox(&outline, &cbox);
    const int boxWidth = std::max(box.width, 1);
    const int boxHeight = std::clamp(box.height, 1, glyphBufferSize);
    const int firstColumn = -std::min(boxWidth, glyphImageWidth / 4);
    const int endColumn = firstColumn + std::min(4 * boxWidth, glyphImageWidth);
    int top = baselineRow - int((cbox.yMax + 63) >> 6);
    int bottom = baselineRow - int(cbox.yMin >> 6);
    // Ink above the cell moves down into the room below the ink, if any,
    // and ink below it up into the room above; less than an eighth of a
    // pixel past the cell, a trace of the font's units, stays.
    const int inkTop = baselineRow - int((cbox.yMax + 63 - 8) >> 6);
    const int inkBottom = baselineRow - int((cbox.yMin + 8) >> 6);
    int shift = 0;
    if (inkTop < 0) {
        shift = std::min(-inkTop, std::max(0, boxHeight - inkBottom));
    } else if (inkBottom > boxHeight) {
        shift = -std::min(inkBottom - boxHeight, inkTop);
    }
    top += shift;
    bottom += shift;
    baselineRow += shift;
    const int left = std::max(int(cbox.xMin >> 6), firstColumn);
    const int right = std::min(int((cbox.xMax + 63) >> 6), endColumn);
    top = std::max(top, 0);
    bottom = std::min(bottom, boxHeight);
    if (left >= right || top >= bottom) {
        return;  // nothing of it inside the cell
    }
    entry.offsetX = left;
    entry.offsetY = top;
    entry.width = right - left;
    entry.height = bottom - top;
    coverage.assign(std::size_t(entry.width) * std::size_t(entry.height), 0);
    // The bitmap's bottom-left corner becomes the outline's origin, and the
    // rasteriser draws only what falls inside the bitmap.
    FT_Outline_Translate(&outline, -FT_Pos(left) * 64, FT_Pos(bottom - baselineRow) * 64);
    FT_Bitmap target{};
    target.rows = unsigned(entry.height);
    target.width = unsigned(entry.width);
    target.buffer = coverage.data();
    if (face.monochrome) {
        // One bit a pixel, spread to full coverage below.
        target.pitch = (entry.width + 7) / 8;
        target.num_grays = 2;
        target.pixel_mode = FT_PIXEL_MODE_MONO;
    } else {
        target.pitch = entry.width;
        target.num_grays = 256;
        target.pixel_mode = FT_PIXEL_MODE_GRAY;
    }
    if (FT_Outline_Get_Bitmap(slot->library, &outline, &target) != 0) {
        std::fill(coverage.begin(), coverage.end(), 0);
        return;
    }
    if (face.monochrome) {
        // Backwards, so that each row's bits are read before its bytes are written.
        for (int i = entry.height - 1; i >= 0; --i) {
            const unsigned char* bits =
                coverage.data() + std::size_t(i) * std::size_t(target.pitch);
            std::vector<unsigned char> row(std::size_t(entry.width));
            for (int j = 0; j < entry.width; ++j) {
                row[std::size_t(j)] = (bits[j / 8] & (0x80 >> (j % 8))) ? 255 : 0;
            }
            std::copy(row.begin(), row.end(),
                      coverage.begin() + std::ptrdiff_t(i) * std::ptrdiff_t(entry.width));
        }
    }
}

bool shelfPlace(ShelfCursor& cursor, int pageWidth, int pageHeight, AtlasGlyph& glyph) {
    ShelfCursor next = cursor;
    if (next.x > 0 && (next.x + glyph.width >= pageWidth || glyph.height > next.rowHeight)) {
        next.rowTop += next.rowHeight;
        next.x = 0;
    }
    if (next.x == 0) {
        next.rowHeight = glyph.height;
    }
    if (glyph.width >= pageWidth || next.rowTop + next.rowHeight > pageHeight) {
        return false;
    }
    glyph.atlasX = next.x;
    glyph.atlasY = next.rowTop;
    next.x += glyph.width;
    cursor = next;
    return true;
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

void useSheetOf(FontAtlas& atlas, const AtlasGlyph& entry, bool shown) {
    if (entry.page >= 0 && std::size_t(entry.page) < atlas.pages.size()) {
        GlyphPage& page = atlas.pages[std::size_t(entry.page)];
        page.lastUse = std::max(page.lastUse, batchUse(atlas, shown));
    }
}

bool addToSheet(FontAtlas& atlas, std::vector<GlyphImage>& images, bool shown) {
    std::stable_sort(images.begin(), images.end(), [](const GlyphImage& a, const GlyphImage& b) {
        return a.entry->height > b.entry->height;
    });
    std::vector<Uint32> pixels;
    for (std::size_t k = 0; k < images.size(); ++k) {
        AtlasGlyph& g = *images[k].entry;
        Placement placement = place(atlas, g, shown);
        if (placement == Placement::placed) {
            upload(atlas.pages[std::size_t(g.page)], images[k], pixels);
            g.ready = true;
            continue;
        }
        if (placement == Placement::tooLarge) {
            g.width = g.height = 0;
            g.page = -1;
            g.ready = true;
            continue;
        }
        for (std::size_t rest = k; rest < images.size(); ++rest) {
            AtlasGlyph& left = *images[rest].entry;
            left.page = -1;
            left.ready = placement == Placement::noTexture;
            if (left.ready) {
                left.width = left.height = 0;
            }
        }
        return false;
    }
    return true;
}

void trimSheets(FontAtlas& atlas) {
    dropOldest(atlas, 0, batchUse(atlas, true));
}

void clearSheet(FontAtlas& atlas) {
    for (GlyphPage& page : atlas.pages) {
        if (page.texture) {
            SDL_DestroyTexture(page.texture);
        }
    }
    atlas.pages.clear();
    atlas.sheetBytes = 0;
    atlas.shelf = ShelfCursor{};
    for (AtlasGlyph& g : atlas.glyphs) {
        g.ready = false;
        g.page = -1;
    }
}

}  // namespace quillmoss
