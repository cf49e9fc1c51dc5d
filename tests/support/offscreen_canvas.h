#pragma once

#include <SDL.h>

#include <ostream>
#include <vector>

namespace quillmoss::test {

// A real window of the offscreen video driver with a software renderer over
// a surface of its size, installed as the shell's window and renderer, so
// that what is drawn can be read back exactly. Loads the built-in 8x16 font
// as all three fonts, the way start-up does. Frees the fonts before the
// renderer.
//
// Pointer events need the window's own renderer: one made over a surface has
// no window to map pointer positions from (SDL_RenderWindowToLogical gives
// infinities). Tests of pointer events pass `windowRenderer`, a software
// renderer of the window, which draws the same pixels.
class OffscreenCanvas {
  public:
    explicit OffscreenCanvas(int width = 640, int height = 480, bool windowRenderer = false);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ok() const { return surface_ != nullptr && renderer_ != nullptr; }
    SDL_Color pixel(int x, int y) const;
    // Every pixel of the target, row by row, as ARGB8888.
    std::vector<Uint32> pixels() const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace quillmoss::test

inline bool operator==(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline void PrintTo(SDL_Color c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
