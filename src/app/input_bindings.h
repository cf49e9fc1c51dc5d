#pragma once

#include <SDL.h>

#include <cstdint>

namespace quillmoss {

// The handlers of the browsing frame's input events. They act only through
// the shell state and the navigation, find, focus and prompt operations.
void handleKeyDown(const SDL_KeyboardEvent& event);
void handleTextInput(const SDL_TextInputEvent& event);
void handleMouseMotion(const SDL_MouseMotionEvent& event);
void handleMouseButtonUp(const SDL_MouseButtonEvent& event);
void handleMouseWheel(const SDL_MouseWheelEvent& event);

// The index of the visible cell of docText that holds document pixel (x, y),
// or all ones (-1) when none does.
std::uint64_t pixelToTextIndex(int x, int y);

}  // namespace quillmoss
