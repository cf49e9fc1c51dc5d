#pragma once

// The installed document: the page as laid out for the view.

#include <string>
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

// Replaces the installed document with the page of url: body laid out by
// layout in rect with cells of the given size (an empty page without a
// layout), titled url when the layout gave it no title, and indexed. The old
// document is dropped before the layout runs, so the two are never held at
// once.
void installPage(LayoutFunction layout, const std::string& body, const std::string& url,
                 RectT<int> rect, CellSize cell);

}  // namespace quillmoss
