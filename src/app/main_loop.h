#pragma once

// The browser's main loop and the browsing frame it runs.

#include <SDL.h>

namespace quillmoss {

// Every frame sleeps this long: the loop polls, it never waits for events.
inline constexpr Uint32 frameDelayMs = 20;

// Start-up, the frame loop and shutdown. True when the user quit; false at
// once, after a line on standard error, when there is no display or the
// window or its renderer cannot be made.
bool runMainLoop();

// Replaces each colour that the settings set, made opaque.
void applyColors();

// One browsing frame: drain the events, lay out, repaint, retitle, sleep.
void runBrowsingFrame();

// A window event of either frame: a resize sets the window and viewport size
// and asks for a layout.
void handleWindowEvent(const SDL_WindowEvent& event);

// Copies the document title to the window when a navigation asked for it.
void updateWindowTitle();

// Handles one event of the browsing frame.
void handleBrowsingEvent(const SDL_Event& event);

}  // namespace quillmoss
