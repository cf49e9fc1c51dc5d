#pragma once

#include <SDL.h>

#include "text/font_atlas.h"

namespace quillmoss::fuzz {

// A renderer that draws into a small surface in memory, made once for the
// whole run: textures and drawing work without a display.
SDL_Renderer* softwareRenderer();

// A built-in font on that renderer, the 8x8 one when small, else the 8x16
// one; made once, since making textures for every input would cost more than
// what a run does with them. Also sets the shell's renderer to it.
FontAtlas* builtInFont(bool small);

}  // namespace quillmoss::fuzz
