#pragma once

// The font types the "font" setting names.

namespace quillmoss {

enum class FontType {
    cga = 1,  // the built-in 8x8 font
    vga = 2,  // the built-in 8x16 font
    ttf = 3,  // a TrueType or OpenType file
};

}  // namespace quillmoss
