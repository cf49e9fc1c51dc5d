// A real offscreen window and renderer for tests that draw.

#include "support/offscreen_canvas.h"

#include "app/fonts.h"
#include "app/shell.h"

namespace quillmoss::test {

OffscreenCanvas::OffscreenCanvas(int width, int height, bool windowRenderer) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The window's pixels stay in memory: no GL driver is loaded for them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return;
    }
    window_ = SDL_CreateWindow("Browser", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!window_ || !surface_) {
        return;
    }
    renderer_ = windowRenderer ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)
                               : SDL_CreateSoftwareRenderer(surface_);
    mainWindow = window_;
    renderer = renderer_;
    windowWidth = viewportWidth = layoutWidth = width;
    windowHeight = viewportHeight = layoutHeight = height;
    createFonts();
}

OffscreenCanvas::~OffscreenCanvas() {
    destroyFonts();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    renderer = nullptr;
    mainWindow = nullptr;
    SDL_Quit();
}

SDL_Color OffscreenCanvas::pixel(int x, int y) const {
    Uint32 value = 0;
    SDL_Rect at = {x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    SDL_Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

std::vector<Uint32> OffscreenCanvas::pixels() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<Uint32> out(std::size_t(w) * std::size_t(h));
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    return out;
}

}  // namespace quillmoss::test
