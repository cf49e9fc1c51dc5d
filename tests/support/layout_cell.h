#pragma once

// The cell size the layout tests lay their pages out with.

#include "doc/flat_document.h"

namespace quillmoss::test {

// The cell of the built-in 8 x 16 font.
constexpr CellSize cell8x16 = {8, 16};

}  // namespace quillmoss::test
