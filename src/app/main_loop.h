#pragma once

// The browser's main loop and the browsing frame it runs.

#include <SDL.h>

#include <string>

namespace quillmoss {

// A frame waits at most this long for an event before it does its work.
inline constexpr Uint32 frameDelayMs = 20;

// The first window's cells without a "window" setting.
inline constexpr int defaultColumns = 80;
inline constexpr int defaultRows = 30;

// Start-up, the frame loop and shutdown: the window opens at the "window"
// setting's size, else at defaultColumns by defaultRows of the cell that
// the fonts and the screen's scale give. A start address or file is shown
// first, loaded once the window is up. True when the user quit; false at
// once, after a line on standard error, when there is no display or the
// window or its renderer cannot be made.
bool runMainLoop(const std::string& start);

// Shows the start address or file as visit does, except that a question the
// address asks is only said (reload asks it): nobody typed the address into
// this window, so what the user types next, such as another address, must
// not become its answer.
void visitStart(const std::string& start);

// Replaces each colour that the settings set, made opaque.
void applyColors();

// One frame: wait up to frameDelayMs for an event, drain the queue (each
// event goes to the mode the shell is in when it arrives, so what follows the
// event that opens the prompt line is the prompt's), then lay out, repaint
// and retitle. The prompt step is the same frame with the prompt line open.
void runBrowsingFrame();
void runFrame(SDL_Renderer* target);

// Hands one event to the prompt line when it is open, else to the browsing
// bindings. A key, click or scroll ends the message row first.
void dispatchEvent(const SDL_Event& event);

// A window event of either mode: a resize sets the window and viewport size
// and asks for a layout; uncovering, showing, restoring and maximising ask
// for a repaint.
void handleWindowEvent(const SDL_WindowEvent& event);

// Copies the document title to the window when a navigation asked for it.
void updateWindowTitle();

// Handles one event of the browsing mode.
void handleBrowsingEvent(const SDL_Event& event);

// The layout and repaint of a frame, which the window also runs while a page
// transfer blocks the loop (app/load_pump.h): installs the page when
// needsLayout asks, then paints the window and presents it on target when
// needsRedraw asks, or the open prompt line's promptDirty. True when it laid
// the page out.
bool layOutAndRepaint(SDL_Renderer* target);

}  // namespace quillmoss
