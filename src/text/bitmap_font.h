#pragma once

#include <SDL.h>

#include "text/font_atlas.h"

namespace quillmoss {

// Built-in font types, as the "font" setting names them.
inline constexpr int bitmapFont8x8 = 1;   // "cga"
inline constexpr int bitmapFont8x16 = 2;  // "vga"

// Fills a fresh atlas with a built-in font: 256 glyphs in one texture made on
// the shell's renderer, mapped from their code page 437 code points plus a few
// typographic stand-ins. For a known type the cell size is written to
// fontCellWidth and fontCellHeight first.
bool loadBitmapFont(FontAtlas& atlas, int type, int& fontCellWidth, int& fontCellHeight);

// A 128 x (16 x rows) sheet of the 256 glyphs, white ink on a colour-keyed
// background.
SDL_Surface* makeBitmapFontSheet(const unsigned char* data, int rows);

}  // namespace quillmoss
