#pragma once

// The view of the installed page: laying the page state out into it when the
// frame asks, fitting it to the viewport, and scrolling to a fragment, a cell
// or a find match.

#include <string>

#include "doc/grid.h"

namespace quillmoss {

// Scrolls to the row of the first link whose anchor equals the fragment of
// docUrl; nothing when the address does not parse or has no fragment.
void scrollToFragment();

// Scrolls the cell at document pixel p into view by centring its row
// vertically when the cell lies outside the viewport; the bottom row, where
// the status line is drawn, counts as outside.
void scrollCellIntoView(CellPoint p);

// Lays the page state out into the installed document when needsLayout is
// set, with the layout chooseLayout picks; resets the focus and the find
// match and, for a page newly stored (newPageStored, which it clears, or
// another address than the one installed), scrolls to its fragment. A newly
// stored page sets glyphCheckPending for its first paint.
void installDocument();

// After the viewport changed size: asks for a layout when the layout
// rectangle's width (or anything else the layouts read) changed; otherwise
// keeps the laid-out page and does at once what a layout pass would do to the
// view. Either way the result is that of a full layout.
void fitToViewport();

// moveFindMatch, then a repaint, with the match centred vertically when it is
// out of view.
void findInPage(const std::string& query, bool backwards);

}  // namespace quillmoss
