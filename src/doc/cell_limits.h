#pragma once

// The bounds of a grid cell's sides, shared by the settings, the zoom and the
// TrueType rasteriser.

namespace quillmoss {

// The largest cell side, and the largest TrueType size, that a setting may
// ask for ("char", "fontscale", "font ttf"): far more than any screen shows,
// and small enough that sums of cells and glyph metrics stay within int. A
// line asking for more is ignored like any other bad setting.
inline constexpr int maxCellSize = 4096;

// Zooming doubles or halves both sides of the cell, never past these.
inline constexpr int maxZoomedCell = 96;
inline constexpr int minZoomedCell = 8;

}  // namespace quillmoss
