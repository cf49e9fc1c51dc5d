#pragma once

namespace quillmoss {

// Where a glyph of the built-in fonts came from: a console font of Debian's
// console-setup-linux package, the code point it was looked up by and the
// index of the glyph that code point maps to there; font is null for a glyph
// drawn by hand.
struct GlyphSource {
    const char* font;
    char32_t codePoint;
    int glyph;
};

// One entry per code page 437 byte, written by tools/gen-glyph-data.py.
extern const GlyphSource glyphSources8x8[256];
extern const GlyphSource glyphSources8x16[256];

}  // namespace quillmoss
