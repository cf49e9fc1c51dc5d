#pragma once

// The input handlers of the browsing frame.

#include <SDL.h>

namespace quillmoss {

// The handlers of the browsing frame's input events. They act only through
// the shell state and the navigation, find, focus and prompt operations.
void handleKeyDown(const SDL_KeyboardEvent& event);

// The key code the bindings look for: keypad Enter, plus and minus as the
// main keys, '=' as '+', and for a letter or digit of a non-Latin layout
// the one at that key's place on a US keyboard.
SDL_Keycode boundKey(const SDL_Keysym& key);
void handleTextInput(const SDL_TextInputEvent& event);
void handleMouseMotion(const SDL_MouseMotionEvent& event);
void handleMouseButtonUp(const SDL_MouseButtonEvent& event);
void handleMouseWheel(const SDL_MouseWheelEvent& event);

}  // namespace quillmoss
