#include "text/font_atlas.h"

#include <utf8proc.h>

#include <array>
#include <string>

#include "base/utf8.h"
#include "text/bitmap_font.h"
#include "text/draw_target.h"
#include "text/streaming_font.h"

namespace quillmoss {

namespace {

// The texture that holds a glyph's image.
SDL_Texture* glyphTexture(const FontAtlas& atlas, const AtlasGlyph& glyph) {
    // Static TrueType glyphs, and bitmap glyphs beyond the font's own 256,
    // are on sheets.
    if ((atlas.kind == AtlasKind::Static && atlas.isTrueType) ||
        (atlas.isBitmap && glyph.page >= 0)) {
        return glyph.page >= 0 && std::size_t(glyph.page) < atlas.pages.size()
                   ? atlas.pages[std::size_t(glyph.page)].texture
                   : nullptr;
    }
    return atlas.texture;
}

// The entry that draws the code point itself: none when it is not mapped or
// its outline was refused.
const AtlasGlyph* drawnGlyph(const FontAtlas& atlas, std::uint32_t codePoint) {
    auto found = atlas.glyphMap.find(codePoint);
    return found != atlas.glyphMap.end() && !found->second->refused ? found->second : nullptr;
}

}  // namespace

FontAtlas::~FontAtlas() {
    if (texture) {
        SDL_DestroyTexture(texture);
    }
    for (GlyphPage& page : pages) {
        if (page.texture) {
            SDL_DestroyTexture(page.texture);
        }
    }
}

namespace {

// The drawable rectangle of a code point, from the atlas's own map, or of
// U+FFFD when `replace` allows and it has none.
bool findGlyph(FontAtlas& atlas, std::uint32_t codePoint, GlyphDraw& out, bool replace) {
    const bool streams = atlas.kind == AtlasKind::Streaming && atlas.streaming;
    if (streams) {
        addStreamingGlyph(atlas, codePoint);
    } else if (atlas.isBitmap) {
        addUnifontGlyph(atlas, codePoint);
    }
    const AtlasGlyph* found = drawnGlyph(atlas, codePoint);
    if (!found) {
        if (!replace) {
            return false;
        }
        if (streams) {
            addStreamingGlyph(atlas, 0xFFFD);
        }
        found = drawnGlyph(atlas, 0xFFFD);
        if (!found) {
            return false;
        }
    }
    const AtlasGlyph& g = *found;
    out.src = {g.atlasX, g.atlasY, g.width, g.height};
    out.dst = {g.offsetX, g.offsetY, g.width, g.height};
    out.texture = glyphTexture(atlas, g);
    out.stretchToCell = atlas.isBitmap;
    out.advance = g.advance;
    return true;
}

// Half of a, rounded down, also below 0.
int halfDown(int a) {
    return a >= 0 ? a / 2 : -((1 - a) / 2);
}

// Copies the part of the image (unstretched) at dst that lies inside clip.
void copyClipped(const GlyphDraw& draw, SDL_Rect dst, const SDL_Rect& clip) {
    SDL_Rect shown;
    if (!draw.texture || !SDL_IntersectRect(&dst, &clip, &shown)) {
        return;
    }
    SDL_Rect src = {draw.src.x + shown.x - dst.x, draw.src.y + shown.y - dst.y, shown.w, shown.h};
    SDL_RenderCopy(renderer, draw.texture, &src, &shown);
}

// A code point of a cluster after its first that is drawn over it: a
// combining mark, or another character of no width (the vowels and finals
// of Hangul syllables in parts). Default-ignorable ones draw nothing, and
// nor do pictures joined to the first (which only a shaper could merge).
bool drawnOverBase(char32_t c) {
    const utf8proc_property_t* property = utf8proc_get_property(utf8proc_int32_t(c));
    if (property->ignorable) {
        return false;
    }
    switch (property->category) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME:
            return true;
        default:
            return property->charwidth == 0;
    }
}

// The cluster composed as far as Unicode allows (e + U+0301 is U+00E9), for
// the bitmap fonts, which have such letters whole but draw no marks of their
// own; the cluster itself when it does not compose.
std::u32string composed(std::u32string_view cluster) {
    std::string bytes;
    appendUtf8(bytes, cluster);
    std::array<utf8proc_int32_t, 32> buffer{};
    const auto options = utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
    utf8proc_ssize_t n =
        utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data()),
                           utf8proc_ssize_t(bytes.size()), buffer.data(), buffer.size(), options);
    if (n <= 0 || n > utf8proc_ssize_t(buffer.size())) {
        return std::u32string(cluster);
    }
    n = utf8proc_normalize_utf32(buffer.data(), n, options);
    if (n <= 0) {
        return std::u32string(cluster);
    }
    return std::u32string(buffer.begin(), buffer.begin() + n);
}

// A bitmap font's cluster: the first code point and the marks over it,
// stretched from the font's cell to the grid's. An image a cell wide sits in
// the middle of the box; a wide one (Unifont's 16-pixel glyphs) takes two
// cells, or is squeezed into one.
void drawBitmapCluster(FontAtlas& atlas, std::u32string_view cluster, int cells, int x, int y) {
    const std::u32string whole = cluster.size() > 1 ? composed(cluster) : std::u32string(cluster);
    const int box = cells * cellWidth;
    auto drawAt = [&](const GlyphDraw& draw) {
        if (!draw.texture) {
            return;
        }
        const bool wide = draw.src.w > atlas.bitmapCellWidth;
        const int width = wide && cells >= 2 ? 2 * cellWidth : cellWidth;
        SDL_Rect dst = {x + halfDown(box - width), y, width, cellHeight};
        SDL_RenderCopy(renderer, draw.texture, &draw.src, &dst);
    };
    GlyphDraw draw;
    if (findGlyph(atlas, std::uint32_t(whole[0]), draw, true)) {
        drawAt(draw);
    }
    for (std::size_t k = 1; k < whole.size(); ++k) {
        if (drawnOverBase(whole[k]) && findGlyph(atlas, std::uint32_t(whole[k]), draw, false)) {
            drawAt(draw);
        }
    }
}

}  // namespace

bool lookupGlyph(FontAtlas& atlas, std::uint32_t codePoint, GlyphDraw& out) {
    return findGlyph(atlas, codePoint, out, true);
}

void drawCluster(FontAtlas& atlas, std::u32string_view cluster, int cells, int x, int y) {
    if (cluster.empty() || cells <= 0 ||
        utf8proc_get_property(utf8proc_int32_t(cluster[0]))->ignorable) {
        return;
    }
    if (atlas.isBitmap) {
        drawBitmapCluster(atlas, cluster, cells, x, y);
        return;
    }
    GlyphDraw base;
    if (!findGlyph(atlas, std::uint32_t(cluster[0]), base, true)) {
        return;
    }
    // The glyph's advance in the middle of the box, and its image clipped
    // to the box; a proportional font's letter wider than its cell (m, W)
    // spills over evenly instead of losing its sides.
    const int box = cells * cellWidth;
    const int origin = x + halfDown(box - base.advance);
    const int spill = atlas.line.fixedWidth ? 0 : std::max(0, (base.advance - box + 1) / 2);
    const SDL_Rect clip = {x - spill, y, box + 2 * spill, cellHeight};
    copyClipped(base, {origin + base.dst.x, y + base.dst.y, base.dst.w, base.dst.h}, clip);
    // Marks as the font places them: one of no width from the pen after
    // the base; one with an advance of its own (monospaced fonts give marks
    // a cell) over the middle of the base.
    GlyphDraw mark;
    for (char32_t c : cluster.substr(1)) {
        if (!drawnOverBase(c) || !findGlyph(atlas, std::uint32_t(c), mark, false)) {
            continue;
        }
        const int pen = mark.advance == 0 ? origin + base.advance
                                          : origin + halfDown(base.advance - mark.advance);
        copyClipped(mark, {pen + mark.dst.x, y + mark.dst.y, mark.dst.w, mark.dst.h}, clip);
    }
}

void setTextColor(FontAtlas& atlas, SDL_Color color) {
    atlas.inkColor = color;
    if (atlas.texture) {
        SDL_SetTextureColorMod(atlas.texture, color.r, color.g, color.b);
    }
    for (GlyphPage& page : atlas.pages) {
        if (page.texture) {
            SDL_SetTextureColorMod(page.texture, color.r, color.g, color.b);
        }
    }
}

void drawCell(FontAtlas& atlas, std::uint32_t codePoint, int x, int y) {
    const char32_t c = char32_t(codePoint);
    drawCluster(atlas, std::u32string_view(&c, 1), 1, x, y);
}

void destroyFont(std::unique_ptr<FontAtlas> atlas) {
    if (atlas && atlas->kind == AtlasKind::Streaming && atlas->streaming) {
        endStreaming(*atlas);
    }
    atlas.reset();
}

}  // namespace quillmoss
