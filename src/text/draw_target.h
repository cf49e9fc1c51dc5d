#pragma once

// Where the fonts draw: the renderer and the size of the grid cell a glyph
// fills. The window sets them, as part of its view state.

#include <SDL.h>

namespace quillmoss {

extern SDL_Renderer* renderer;  // every texture and draw call uses it
extern int cellWidth;
extern int cellHeight;

// The cell of a fresh process, until the settings and the fonts fix it.
inline constexpr int initialCellWidth = 8;
inline constexpr int initialCellHeight = 8;

}  // namespace quillmoss
