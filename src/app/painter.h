#pragma once

#include <SDL.h>

#include <string_view>

namespace quillmoss {

// Paints the whole viewport from the installed document: the background,
// link, focus and find colours, then the glyphs. Centres a layout narrower
// than the viewport. Never presents.
void paintPage();

// Paints the bottom row of the window with UTF-8 text in statusFgColor, one
// cell per code point; what the status font cannot draw shows its
// replacement glyph. origin shifts it.
void paintStatusLine(SDL_Point origin, std::string_view text);

// Paints the top row of the window: promptLabel and a space when there is a
// label, then promptText (one '*' per code point when promptSensitive), one
// cell per code point, and a caret cell after it.
void paintPromptBar();

}  // namespace quillmoss
