// GNU Unifont's glyphs through FreeType, for the built-in fonts.

#include "text/unifont.h"

#include <cstdio>

#include "text/font_lookup.h"

namespace quillmoss {

namespace {

constexpr int unifontHeight = 16;

}  // namespace

std::unique_ptr<Unifont> loadUnifont(const std::vector<FontLocation>& faces) {
    auto font = std::make_unique<Unifont>();
    for (const FontLocation& location : faces) {
        if (std::unique_ptr<FontFace> face = openPixelFace(location, unifontHeight)) {
            font->faces.push_back(std::move(face));
        }
    }
    if (font->faces.empty()) {
        std::fprintf(stderr,
                     "GNU Unifont is not installed: characters outside code page 437 show as #\n");
        return nullptr;
    }
    return font;
}

const Unifont* unifont() {
    static const std::unique_ptr<Unifont> font = loadUnifont(findUnifontFaces());
    return font.get();
}

bool unifontGlyph(const Unifont& font, char32_t c, UnifontGlyph& out) {
    for (const std::unique_ptr<FontFace>& face : font.faces) {
        FT_Face f = face->face;
        FT_UInt glyph = FT_Get_Char_Index(f, FT_ULong(c));
        if (glyph == 0 || FT_Load_Glyph(f, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = f->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            continue;
        }
        const int advance = int(slot->advance.x >> 6);
        out.width = advance > 8 ? 16 : 8;
        out.rows.fill(0);
        // Rows from the top of the 16-pixel cell, whose baseline is its
        // ascent down; a mark of no width reaches left into the cell before.
        const int top = int(f->size->metrics.ascender >> 6) - slot->bitmap_top;
        const int left = slot->bitmap_left + (advance == 0 ? 8 : 0);
        for (unsigned i = 0; i < bitmap.rows; ++i) {
            const int y = top + int(i);
            if (y < 0 || y >= unifontHeight) {
                continue;
            }
            const unsigned char* row = bitmap.buffer + std::ptrdiff_t(i) * bitmap.pitch;
            for (unsigned j = 0; j < bitmap.width; ++j) {
                const int x = left + int(j);
                const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? (row[j / 8] & (0x80 >> (j % 8))) != 0
                                     : row[j] >= 128;
                if (ink && x >= 0 && x < out.width) {
                    out.rows[std::size_t(y)] |= std::uint16_t(0x8000 >> x);
                }
            }
        }
        return true;
    }
    return false;
}

}  // namespace quillmoss
