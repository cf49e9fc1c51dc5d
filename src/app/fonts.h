#pragma once

// The browser's fonts: every atlas made at start-up and the font of each role.

#include <memory>
#include <vector>

#include "text/font_atlas.h"

namespace quillmoss {

// Every font made at start-up, in order of creation; freed at shutdown.
extern std::vector<std::unique_ptr<FontAtlas>> fonts;
// The font of each role; never null after start-up, possibly shared.
extern FontAtlas* pageFont;
extern FontAtlas* promptFont;
extern FontAtlas* statusFont;

// Creates the fonts the settings ask for and fixes the cell size from them,
// "fontscale" and "char"; needs the renderer. The cell is never smaller than
// the page font's own cell: 8 x 8 or 8 x 16 for the built-in fonts, and for a
// TrueType font what its size gives (5 x 8 for DejaVu Sans Mono at 8 pixels,
// 1 x 1 at the smallest), so small text keeps its own spacing.
void createFonts();

// Zooms the cell and the fonts in (doubling) or out (halving) from the size
// start-up configured, within the zoom limits; false when the limit refuses.
// Lays the page out again after a change.
bool zoomFonts(bool in);

// Back to the cell and font size start-up configured.
void restoreConfiguredCell();

// Frees every font, ending any streaming; before the renderer goes.
void destroyFonts();

}  // namespace quillmoss
