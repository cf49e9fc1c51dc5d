#pragma once

// The scale of the screen the window is on: how many of its pixels stand
// for one of a usual screen's (96 dots an inch), as the desktop tells it.

#include <SDL.h>

#include <optional>
#include <string_view>

namespace quillmoss {

// The scale of the resource "Xft.dpi" in an X resource database (the
// RESOURCE_MANAGER text of the root window): its dots an inch over 96.
// Nothing when the database does not set it to a number above 0.
std::optional<double> xftDpiScale(std::string_view resources);

// The scale that GDK_SCALE or, without it, QT_SCALE_FACTOR sets; nothing
// when neither holds a number above 0.
std::optional<double> environmentScale();

// The window's screen scale: the renderer's pixels per window unit where the
// desktop scales windows itself (SDL_WINDOW_ALLOW_HIGHDPI), else Xft.dpi of
// the X display's resources, else the environment's, else 1. Between 1/4
// and 8 whatever the desktop says.
double screenScale(SDL_Window* window, SDL_Renderer* renderer);

}  // namespace quillmoss
