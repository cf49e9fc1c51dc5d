#pragma once

// The box-drawing, block and shade characters (U+2500 to U+259F), drawn by
// the program to fill the cell exactly whatever the font, so that lines and
// blocks join their neighbours without gaps or seams.

#include <vector>

#include "text/font_atlas.h"

namespace quillmoss {

// True for U+2500 to U+259F.
bool isDrawnBox(char32_t c);

// Draws the character into a width x height cell: entry gets the image's
// size (the whole cell), its offsets (0) and advance (the width), coverage
// its width x height bytes. Lines run through the cell's centre, one pixel
// thick per 16 pixels of height (heavy ones twice that), doubled lines a
// line's thickness apart, so that every line meets its neighbour's.
void drawBoxGlyph(char32_t c, int width, int height, AtlasGlyph& entry,
                  std::vector<unsigned char>& coverage);

}  // namespace quillmoss
