#include "software_renderer.h"

namespace quillmoss::fuzz {

SDL_Renderer* softwareRenderer() {
    static SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_BGRA8888);
    static SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    return renderer;
}

}  // namespace quillmoss::fuzz
