#pragma once

#include <cstdint>
#include <string_view>

#include "doc/grid.h"

namespace quillmoss::test {

// The walks of the installed document from its start, exactly as the browser
// once did them: the reference that the indexed paths are compared with.

// The cell of text[index]: walk the text from index 0.
CellPoint walkedCellPoint(std::u32string_view text, std::uint64_t index);

// The hit test: the first on-screen cell, in text order, holding the pixel.
std::uint64_t walkedPixelToTextIndex(int x, int y);

// The first (or last) link in list order holding a text index, or -1.
int walkedFirstLinkAt(std::uint64_t index);
int walkedLastLinkAt(std::uint64_t index);

// paintPage(): both passes walk the whole text; each on-screen cell outside
// the find match scans the whole link list.
void walkedPaintPage();

// The link a first Tab (or Shift+Tab) focuses when no link and no find match
// is focused: the first link in list order whose first cell has a corner in
// the viewport or lies below it (or the last one whose first cell has a
// corner in it or lies above it), else link 0 (the last link).
int walkedFirstTabLink(bool backwards);

// The scrollY that bringing a cell into view gives: unchanged when its first
// cell is in view above the bottom row, else its row centred.
int walkedScrollIntoView(std::uint64_t index);

// The row scrollY of the fragment scroll for a fragment, or `unchanged` when
// no link holds the anchor or the first one that does starts past the text.
int walkedFragmentScroll(std::string_view fragment, int unchanged);

}  // namespace quillmoss::test
