#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doc/flat_document.h"
#include "doc/layout_choice.h"  // chooseLayout, which installation uses

namespace quillmoss {

// The installed document: what the painter, hit-testing, link focus and find
// work on. Each installation replaces it whole.
extern RectT<int> docBounds;
extern std::string docUrl;
extern std::string docTitle;  // the layout's title, or the page URL
extern std::u32string docText;
extern std::vector<Link> docLinks;

// Scrolls to the row of the first link whose anchor equals the fragment of
// docUrl; nothing when the address does not parse or has no fragment.
void scrollToFragment();

// Lays the page state out into the installed document when needsLayout is
// set; resets the focus and the find match and, for a page newly stored
// (glyphCheckPending, or another address than the one installed), scrolls to
// its fragment.
void installDocument();

// After the viewport changed size: asks for a layout when the layout
// rectangle's width (or anything else the layouts read) changed; otherwise
// keeps the laid-out page and does at once what a layout pass would do to the
// view. Either way the result is that of a full layout.
void fitToViewport();

}  // namespace quillmoss
