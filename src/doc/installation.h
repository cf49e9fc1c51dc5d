#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doc/flat_document.h"

namespace quillmoss {

// The installed document: what the painter, hit-testing, link focus and find
// work on. Each installation replaces it whole.
extern RectT<int> docBounds;
extern std::string docUrl;
extern std::string docTitle;  // the layout's title, or the page URL
extern std::u32string docText;
extern std::vector<Link> docLinks;

using LayoutFunction = FlatDocument (*)(const std::string& body, RectT<int> rect);

// The layout for a page: by content type first, then by the address's ending
// (the whole string, query and fragment included). Null for neither.
LayoutFunction chooseLayout(std::string_view contentType, std::string_view url);

// Scrolls to the row of the first link whose anchor equals the fragment of
// docUrl; nothing when the address does not parse or has no fragment.
void scrollToFragment();

// Lays the page state out into the installed document when needsLayout is
// set; resets the focus and the find match and scrolls to the fragment.
void installDocument();

}  // namespace quillmoss
