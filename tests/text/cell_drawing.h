#pragma once

// A window of the software renderer with the page font of a "font" setting,
// for tests that draw clusters and read the pixels back.

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/offscreen_canvas.h"
#include "text/font_atlas.h"
#include "text/font_type.h"

namespace quillmoss::test {

class CellCanvas {
  public:
    // The built-in font of `type`, or the TrueType file at its size.
    CellCanvas(FontType type, const std::string& font = {}, int size = 0, int width = 320,
               int height = 120);

    bool ok() const;
    FontAtlas& font() const;

    // Clears the canvas to black and draws each cluster in white at cell
    // (column, row), its cells taken from `cells` (one each when empty),
    // preparing the glyphs first.
    void draw(const std::vector<std::u32string>& clusters, int row = 0,
              const std::vector<int>& cells = {});

    // The red channel, the ink's coverage, of a window pixel.
    int ink(int x, int y) const;
    // The pixels with any ink in [x0, x1) x [y0, y1).
    int inkedIn(int x0, int y0, int x1, int y1) const;

  private:
    std::unique_ptr<OffscreenCanvas> canvas_;
    std::vector<Uint32> pixels_;
    int width_;
};

}  // namespace quillmoss::test
