#include "text/draw_target.h"

namespace quillmoss {

SDL_Renderer* renderer;
int cellWidth = initialCellWidth;
int cellHeight = initialCellHeight;

}  // namespace quillmoss
