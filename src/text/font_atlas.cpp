#include "text/font_atlas.h"

#include "text/draw_target.h"
#include "text/streaming_font.h"

namespace quillmoss {

namespace {

// The texture that holds a glyph's image.
SDL_Texture* glyphTexture(const FontAtlas& atlas, const AtlasGlyph& glyph) {
    if (atlas.kind == AtlasKind::Static && atlas.isTrueType) {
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

bool lookupGlyph(FontAtlas& atlas, std::uint32_t codePoint, GlyphDraw& out) {
    const bool streams = atlas.kind == AtlasKind::Streaming && atlas.streaming;
    if (streams) {
        addStreamingGlyph(atlas, codePoint);
    }
    const AtlasGlyph* found = drawnGlyph(atlas, codePoint);
    if (!found) {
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
    GlyphDraw draw;
    if (!lookupGlyph(atlas, codePoint, draw)) {
        return;
    }
    draw.dst.x += x;
    draw.dst.y += y;
    if (draw.stretchToCell) {
        draw.dst.w = cellWidth;
        draw.dst.h = cellHeight;
    }
    if (draw.texture) {
        SDL_RenderCopy(renderer, draw.texture, &draw.src, &draw.dst);
    }
}

void destroyFont(std::unique_ptr<FontAtlas> atlas) {
    if (atlas && atlas->kind == AtlasKind::Streaming && atlas->streaming) {
        endStreaming(*atlas);
    }
    atlas.reset();
}

}  // namespace quillmoss
