#pragma once

// The shell's view state: process-wide values of the UI thread that the
// window's code reads and writes directly. What the layers below need of it
// is declared in headers of their own, included here: the renderer and the
// cell size (text), the scroll offsets and navigation's requests (nav).

#include <SDL.h>

#include <string>

#include "nav/view_requests.h"  // the scroll offsets and navigation's requests
#include "text/draw_target.h"   // the renderer and the cell size

namespace quillmoss {

extern SDL_Window* mainWindow;
extern SDL_Cursor* waitCursor;  // shown while a page loads
extern SDL_Cursor* handCursor;  // shown while the pointer is over a link

extern int windowWidth;
extern int windowHeight;
extern int viewportWidth;  // the painted page area, set with the window size
extern int viewportHeight;
extern int layoutWidth;  // the rectangle the layouts receive
extern int layoutHeight;
extern int maxColumns;  // column cap of the layout width; 0 for none
// How many of the screen's pixels stand for one of a usual screen's: 1, or
// 2 on a HiDPI screen. It multiplies the font sizes (the bitmap fonts' cell
// by whole steps) and so the first window and the bars. Start-up sets it.
extern double displayScale;

// Requests to the frame besides navigation's.
extern bool needsRedraw;
extern bool glyphCheckPending;  // a new page is installed; fonts may add its glyphs
extern bool promptActive;       // the prompt line is open; its step runs the frames
extern bool promptDirty;        // the prompt bar must be drawn and presented
extern bool fullscreen;         // desktop full-screen mode (F11)

extern int focusedLink;         // index into docLinks, -1 for none
extern std::string promptText;  // UTF-8 text of the prompt line
// What the prompt bar shows before the text, such as a Gemini server's
// question (empty for none), and whether the text is drawn as '*' (a
// server asking for something sensitive).
extern std::string promptLabel;
extern bool promptSensitive;
// The address whose question the prompt line asks: Enter sends the text
// there as the answer. Empty for every other prompt line, whose text never
// goes to a server as an answer.
extern std::string promptQuestionUrl;
extern std::string programPath;

extern SDL_Color bgColor;
extern SDL_Color fgColor;
extern SDL_Color linkBgColor;
extern SDL_Color linkBgSelColor;
extern SDL_Color findBgColor;
extern SDL_Color statusBgColor;
extern SDL_Color statusFgColor;  // text and caret of the status line and the prompt bar

// A size in the window's units (SDL's window size and resize events) in the
// renderer's pixels, which are more where the desktop scales windows itself
// (a HiDPI screen); the same size without a window or renderer.
SDL_Point windowPixels(int w, int h);

// The text colour that reads on a background: white on a dark one, black on
// a light one (by relative luminance).
SDL_Color contrastingTextColor(SDL_Color background);

// Puts every value above, and those of text/draw_target.h and
// nav/view_requests.h, back to the one it has when the process starts; the
// navigation hooks go back to the window's own (installWindowHooks).
void resetShellState();

// Hands navigation the window's message row and prompt line
// (navigationHooks); start-up does it before anything loads.
void installWindowHooks();

}  // namespace quillmoss
