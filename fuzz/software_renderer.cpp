#include "software_renderer.h"

#include "app/shell.h"
#include "fuzz_input.h"
#include "text/bitmap_font.h"

namespace quillmoss::fuzz {

SDL_Renderer* softwareRenderer() {
    static SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_BGRA8888);
    static SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    return renderer;
}

FontAtlas* builtInFont(bool small) {
    renderer = softwareRenderer();
    static FontAtlas fonts[2];
    static bool loaded = [] {
        int w = 0;
        int h = 0;
        return loadBitmapFont(fonts[0], FontType::vga, w, h) &&
               loadBitmapFont(fonts[1], FontType::cga, w, h);
    }();
    if (!loaded) {
        fail("the built-in fonts could not be made", __FILE__, __LINE__);
    }
    return &fonts[small ? 1 : 0];
}

}  // namespace quillmoss::fuzz
