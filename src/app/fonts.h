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
// "fontscale", displayScale and "char"; needs the renderer. A TrueType
// font's size is the em in pixels, times "fontscale" and displayScale; a
// bitmap font's cell is 8 x 8 or 8 x 16 times "fontscale" and displayScale
// rounded to whole steps. The cell is never smaller than the page font's
// own cell: for a TrueType font the advance of its '0' (the average advance
// for a proportional font) by its line, 10 x 19 for DejaVu Sans Mono at 16,
// so that glyphs and cells tile.
void createFonts();

// Zooms in or out from the size start-up configured, within the zoom
// limits: a bitmap font's cell doubles or halves, a TrueType font's size
// grows or shrinks by 1.25 and its cell follows. False when the limit
// refuses. Lays the page out again after a change.
bool zoomFonts(bool in);

// Back to the cell and font size start-up configured.
void restoreConfiguredCell();

// Frees every font, ending any streaming; before the renderer goes.
void destroyFonts();

}  // namespace quillmoss
