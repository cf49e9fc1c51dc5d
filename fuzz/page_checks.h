#pragma once

#include <cstddef>

#include "doc/flat_document.h"

namespace quillmoss::fuzz {

// What every layout promises for any input, checked after each run:
// - the bounds are (0, 0, rect.w, h), h being the rows times cell.height
//   (one row more for HTML), or the rectangle's height for the HTML error
//   page, held at the largest int when the page is taller;
// - every link lies inside the text;
// - no cell holds a control character (the error page quotes input bytes
//   as they are);
// - the text grows linearly: at most a row's width plus a few cells per
//   input byte.
void checkPage(const FlatDocument& doc, RectT<int> rect, CellSize cell, std::size_t inputSize,
               bool html);

// What installDocument promises for the page state it was given: the layout
// is done, the focus and the find match are cleared, the address and a title
// are in place, and the installed document passes checkPage, or is empty
// when no layout fits the page.
void checkInstalledPage();

}  // namespace quillmoss::fuzz
