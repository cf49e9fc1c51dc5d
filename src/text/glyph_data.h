#pragma once

namespace quillmoss {

// The Unicode code point of each code page 437 byte, control pictures included.
extern const char32_t cp437CodePoints[256];

// The built-in fonts in code page 437 order: each glyph is its rows from the
// top, one byte per row, bit 7 the leftmost pixel, a set bit ink.
extern const unsigned char glyphData8x8[256 * 8];
extern const unsigned char glyphData8x16[256 * 16];

}  // namespace quillmoss
