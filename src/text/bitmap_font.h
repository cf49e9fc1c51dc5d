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

// A 128 x (16 x rows) sheet of the 256 glyphs, white ink on a colour-keyed
// background.
SDL_Surface* makeBitmapFontSheet(const unsigned char* data, int rows);

}  // namespace quillmoss
