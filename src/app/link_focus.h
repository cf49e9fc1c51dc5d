#pragma once

// The link focus: which link is focused, how Tab moves it and following it.

#include "doc/flat_document.h"

namespace quillmoss {

// The focused link, or null when none is or the index is out of range.
const Link* focusedLinkOrNull();

// Follows the focused link, resolved against the page address: in this
// window, under the wait cursor, or with newWindow in a new instance of the
// program started with the address as its argument. On a page read from a
// file, a relative target that names an existing file beside it opens that
// file.
void followFocusedLink(bool newWindow);

// Tab and Shift+Tab: moves the focus to the next (or previous) link and
// scrolls it into view.
void moveLinkFocus(bool backwards);

// The next link, wrapping from the last to the first. With nothing focused:
// the first link after the find match, else the first link that is visible or
// lies below the viewport, else link 0.
void focusNextLink();

// The previous link, wrapping from the first to the last. With nothing
// focused: the last link that ends before the find match, else the last link
// that is visible or lies above the viewport, else the last link.
void focusPreviousLink();

}  // namespace quillmoss
