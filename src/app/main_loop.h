#pragma once

#include <SDL.h>

namespace quillmoss {

// Start-up, the frame loop and shutdown. Returns when the user quits, or at
// once when the window or its renderer cannot be made.
void runMainLoop();

// Creates the fonts and fixes the cell size; needs the renderer.
void createFonts();

// One browsing frame: drain the events, lay out, repaint, retitle, sleep.
void runBrowsingFrame();

// Handles one event of the browsing frame.
void handleBrowsingEvent(const SDL_Event& event);

}  // namespace quillmoss
