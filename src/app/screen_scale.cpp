// Reads the screen's scale from the renderer, the X resources and the
// environment.

#include "app/screen_scale.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quillmoss {

namespace {

// A number above 0 that the whole of text spells; nothing otherwise.
std::optional<double> positiveNumber(std::string_view text) {
    std::string digits(text);
    char* end = nullptr;
    double value = std::strtod(digits.c_str(), &end);
    if (digits.empty() || end != digits.c_str() + digits.size() || !std::isfinite(value) ||
        value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::string_view trimmed(std::string_view text) {
    const char* blank = " \t\r";
    std::size_t first = text.find_first_not_of(blank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// The X resource database of the window's display, empty when the window
// is not on X or the root window has none.
std::string xResources(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    Display* display = info.info.x11.display;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The database is a few kilobytes; a megabyte of it is plenty.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1L << 18,
                           False, XA_STRING, &type, &format, &items, &after, &data) != Success ||
        !data) {
        return {};
    }
    std::string text = format == 8 ? std::string(reinterpret_cast<char*>(data), items) : "";
    XFree(data);
    return text;
}

}  // namespace

std::optional<double> xftDpiScale(std::string_view resources) {
    std::optional<double> scale;
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && trimmed(line.substr(0, colon)) == "Xft.dpi") {
            // The last of several settings wins, as in the database itself.
            if (std::optional<double> dpi = positiveNumber(trimmed(line.substr(colon + 1)))) {
                scale = *dpi / 96;
            }
        }
    }
    return scale;
}

std::optional<double> environmentScale() {
    for (const char* name : {"GDK_SCALE", "QT_SCALE_FACTOR"}) {
        const char* value = std::getenv(name);
        if (std::optional<double> scale = value ? positiveNumber(value) : std::nullopt) {
            return scale;
        }
    }
    return std::nullopt;
}

double screenScale(SDL_Window* window, SDL_Renderer* renderer) {
    double scale = 1;
    int windowWidth = 0;
    int pixelWidth = 0;
    int height = 0;
    if (window && renderer) {
        SDL_GetWindowSize(window, &windowWidth, &height);
        SDL_GetRendererOutputSize(renderer, &pixelWidth, &height);
    }
    if (windowWidth > 0 && pixelWidth > windowWidth) {
        scale = double(pixelWidth) / windowWidth;
    } else if (std::optional<double> xft = xftDpiScale(xResources(window))) {
        scale = *xft;
    } else if (std::optional<double> env = environmentScale()) {
        scale = *env;
    }
    return std::clamp(scale, 0.25, 8.0);
}

}  // namespace quillmoss
