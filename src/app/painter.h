#pragma once

#include <SDL.h>

#include <string_view>

namespace quillmoss {

// Paints the whole viewport from the installed document: the background,
// link, focus and find colours, then the glyphs. Centres a layout narrower
// than the viewport. Never presents.
void paintPage();

// Paints the bottom row of the window with a byte string, one cell per byte
// (bytes of 0x80 and above draw the replacement glyph). origin shifts it.
void paintStatusLine(SDL_Point origin, std::string_view text);

// Paints the top row of the window with promptText, one cell per code point.
void paintPromptBar();

}  // namespace quillmoss
