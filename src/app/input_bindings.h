#pragma once

// The input handlers of the browsing frame.

#include <SDL.h>

namespace quillmoss {

// The handlers of the browsing frame's input events. They act only through
// the shell state and the navigation, find, focus and prompt operations.
void handleKeyDown(const SDL_KeyboardEvent& event);
void handleTextInput(const SDL_TextInputEvent& event);
void handleMouseMotion(const SDL_MouseMotionEvent& event);
void handleMouseButtonUp(const SDL_MouseButtonEvent& event);
void handleMouseWheel(const SDL_MouseWheelEvent& event);

}  // namespace quillmoss
