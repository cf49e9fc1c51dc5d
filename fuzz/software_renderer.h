#pragma once

#include <SDL.h>

namespace quillmoss::fuzz {

// A renderer that draws into a small surface in memory, made once for the
// whole run: textures and drawing work without a display.
SDL_Renderer* softwareRenderer();

}  // namespace quillmoss::fuzz
