#pragma once

// GNU Unifont, whose 8 x 16 glyphs (16 x 16 for wide characters) the
// built-in fonts draw for what code page 437 lacks.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "text/font_face.h"

namespace quillmoss {

// One glyph: its width, 8 or 16 pixels, and its 16 rows from the top, bit
// 15 the leftmost pixel.
struct UnifontGlyph {
    int width = 0;
    std::array<std::uint16_t, 16> rows{};
};

// The open faces of Unifont, each read whole (a packed one unpacked).
struct Unifont {
    std::vector<std::unique_ptr<FontFace>> faces;
};

// Opens the faces that can be opened at 16 pixels; null, with one line on
// standard error, when none can.
std::unique_ptr<Unifont> loadUnifont(const std::vector<FontLocation>& faces);

// The process's Unifont: the installed faces (findUnifontFaces), opened on
// first use and kept until the process ends; null when it is not installed.
const Unifont* unifont();

// The glyph of the code point from the first face that has it; false when
// none has. A mark of no width is placed over the cell before it, as the
// bitmap glyphs are.
bool unifontGlyph(const Unifont& font, char32_t c, UnifontGlyph& out);

}  // namespace quillmoss
