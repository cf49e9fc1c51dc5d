// A window with a page font for tests that read drawn clusters back.

#include "text/cell_drawing.h"

#include <gtest/gtest.h>

#include "app/fonts.h"
#include "app/settings.h"
#include "app/shell.h"
#include "text/truetype_font.h"

namespace quillmoss::test {

CellCanvas::CellCanvas(FontType type, const std::string& font, int size, int width, int height)
    : width_(width) {
    settings.font = FontSetting{type, font, size};
    canvas_ = std::make_unique<OffscreenCanvas>(width, height);
}

bool CellCanvas::ok() const {
    return canvas_->ok() && pageFont &&
           (pageFont->isTrueType == (settings.font->fontType == FontType::ttf));
}

FontAtlas& CellCanvas::font() const {
    return *pageFont;
}

void CellCanvas::draw(const std::vector<std::u32string>& clusters, int row,
                      const std::vector<int>& cells) {
    FontAtlas& atlas = *pageFont;
    if (atlas.isTrueType) {
        setGlyphBox(atlas, cellWidth, cellHeight);
        std::u32string all;
        for (const std::u32string& c : clusters) {
            all += c;
        }
        testing::internal::CaptureStdout();
        ensureGlyphs(atlas, all);
        testing::internal::GetCapturedStdout();
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    setTextColor(atlas, {255, 255, 255, 255});
    int column = 0;
    for (std::size_t k = 0; k < clusters.size(); ++k) {
        int n = k < cells.size() ? cells[k] : 1;
        drawCluster(atlas, clusters[k], n, column * cellWidth, row * cellHeight);
        column += n;
    }
    pixels_ = canvas_->pixels();
}

int CellCanvas::ink(int x, int y) const {
    return int((pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] >> 16) & 0xFF);
}

int CellCanvas::inkedIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += ink(x, y) > 0 ? 1 : 0;
        }
    }
    return n;
}

}  // namespace quillmoss::test
