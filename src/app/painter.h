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

// Paints the status line: the message row when there is a message, else the
// focused link's address, else the page's address (nothing for no page).
void paintStatusRow();

// Paints the whole window: the page, then the prompt bar when the prompt line
// is open, else the status line. Never presents.
void paintWindow();

}  // namespace quillmoss
