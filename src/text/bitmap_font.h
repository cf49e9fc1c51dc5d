#pragma once

// The built-in bitmap fonts.

#include <SDL.h>

#include "text/font_atlas.h"
#include "text/font_type.h"

namespace quillmoss {

// Fills a fresh atlas with a built-in font (cga or vga): 256 glyphs in one texture made on
// the shell's renderer, mapped from their code page 437 code points plus a few
// typographic stand-ins. For a known type the cell size is written to
// fontCellWidth and fontCellHeight first.
bool loadBitmapFont(FontAtlas& atlas, FontType type, int& fontCellWidth, int& fontCellHeight);

// Adds the code point's glyph from Unifont (unifont(), looked for on the
// first need) to a bitmap atlas that lacks it, on a sheet of the atlas, at
// the font's cell height: the 8x8 font takes every two rows of it as one.
// Nothing when the atlas has the code point, Unifont is missing or lacks it,
// or the sheets would pass the atlas's budget: it then draws as '#'.
void addUnifontGlyph(FontAtlas& atlas, char32_t c);

// A 128 x (16 x rows) sheet of the 256 glyphs, white ink on a colour-keyed
// background.
SDL_Surface* makeBitmapFontSheet(const unsigned char* data, int rows);

}  // namespace quillmoss
