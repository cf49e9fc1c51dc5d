// The key and pointer bindings of the browsing frame.

#include "app/input_bindings.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/fonts.h"
#include "app/hit_test.h"
#include "app/link_focus.h"
#include "app/prompt_commands.h"
#include "app/prompt_line.h"
#include "app/shell.h"
#include "app/wait_cursor.h"
#include "base/pixel_math.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "nav/history.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "net/external_open.h"
#include "net/url.h"
#include "text/truetype_font.h"

namespace quillmoss {

namespace {

struct Modifiers {
    bool ctrl;
    bool shift;
};

// Nothing clamps the scroll position, but it stays an int: far past either
// end it stops at the end of the int range.
void scrollBy(std::int64_t dy) {
    scrollY = clampToInt(scrollY + dy);
    needsRedraw = true;
}

void scrollHome() {
    scrollX = 0;
    scrollY = 0;
    needsRedraw = true;
}

// Lines the bottom of the document's bounds up with the bottom of the
// viewport; a short page moves down.
void scrollToEnd() {
    scrollX = 0;
    scrollY = clampToInt(std::int64_t(docBounds.y) + docBounds.h - viewportHeight);
    needsRedraw = true;
}

void toggleFullscreen() {
    if (fullscreen) {
        fullscreen = false;
        SDL_SetWindowFullscreen(mainWindow, 0);
        SDL_GetWindowSize(mainWindow, &windowWidth, &windowHeight);
        SDL_Point pixels = windowPixels(windowWidth, windowHeight);
        windowWidth = pixels.x;
        windowHeight = pixels.y;
        viewportWidth = windowWidth;
        viewportHeight = windowHeight;
        needsLayout = true;
    } else {
        // The sizes follow from the resize event the window sends.
        fullscreen = true;
        SDL_SetWindowFullscreen(mainWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

// Going through the history and reloading block the window while the page
// loads: the wait cursor shows meanwhile.
void back() {
    WaitCursorScope wait;
    goBack();
}

void forward() {
    WaitCursorScope wait;
    goForward();
}

void reloadPage() {
    WaitCursorScope wait;
    reload();
}

void followOrForward(bool newWindow) {
    if (focusedLinkOrNull()) {
        followFocusedLink(newWindow);
    } else {
        forward();
    }
}

void copyFocusedLink() {
    if (const Link* link = focusedLinkOrNull()) {
        SDL_SetClipboardText(resolveUrl(link->target, shownAddress(pageState)).c_str());
    }
}

void prepareDownload(bool andOpen) {
    std::string text = andOpen ? ":dlopen " : ":dl ";
    if (const Link* link = focusedLinkOrNull()) {
        text += resolveUrl(link->target, shownAddress(pageState));
    }
    openPrompt(text);
}

void repeatFind(bool backwards) {
    if (findQuery.empty()) {
        openPrompt("/");
    } else {
        findAndReport(findQuery, backwards);
    }
}

struct KeyBinding {
    SDL_Keycode key;
    void (*action)(Modifiers);
};

// Every key the browsing frame acts on; a binding that does not test a
// modifier ignores it.
const KeyBinding keyBindings[] = {
    {SDLK_TAB, [](Modifiers m) { moveLinkFocus(m.shift); }},
    {SDLK_RETURN, [](Modifiers m) { followFocusedLink(m.ctrl); }},
    {SDLK_ESCAPE,
     [](Modifiers) {
         focusedLink = -1;
         findStart = findEnd = noMatch;
         needsRedraw = true;
     }},
    {SDLK_SPACE, [](Modifiers m) { scrollBy(m.shift ? -viewportHeight : viewportHeight); }},
    {SDLK_PLUS,
     [](Modifiers m) {
         if (m.ctrl) {
             zoomFonts(true);
         }
     }},
    {SDLK_MINUS,
     [](Modifiers m) {
         if (m.ctrl) {
             zoomFonts(false);
         }
     }},
    {SDLK_0,
     [](Modifiers m) {
         if (m.ctrl) {
             restoreConfiguredCell();
         }
     }},
    {SDLK_c,
     [](Modifiers m) {
         if (m.ctrl) {
             copyFocusedLink();
         }
     }},
    {SDLK_d,
     [](Modifiers m) {
         if (m.ctrl) {
             prepareDownload(m.shift);
         }
     }},
    {SDLK_f,
     [](Modifiers m) {
         if (m.ctrl) {
             openPrompt("/");
         } else {
             findAndReport(findQuery, m.shift);
         }
     }},
    {SDLK_g, [](Modifiers) { openPrompt(""); }},
    {SDLK_h,
     [](Modifiers m) {
         if (m.shift) {
             scrollToEnd();
         } else {
             back();
         }
     }},
    {SDLK_j, [](Modifiers m) { scrollBy(m.shift ? viewportHeight : cellHeight); }},
    {SDLK_k, [](Modifiers m) { scrollBy(m.shift ? -viewportHeight : -cellHeight); }},
    {SDLK_l,
     [](Modifiers m) {
         if (m.shift) {
             scrollHome();
         } else {
             followOrForward(m.ctrl);
         }
     }},
    {SDLK_n,
     [](Modifiers m) {
         if (m.ctrl) {
             startProgram(programPath, "");
         } else {
             moveLinkFocus(m.shift);
         }
     }},
    {SDLK_r, [](Modifiers) { reloadPage(); }},
    {SDLK_F3, [](Modifiers m) { repeatFind(m.shift); }},
    {SDLK_F5, [](Modifiers) { reloadPage(); }},
    {SDLK_F6, [](Modifiers) { openPrompt(""); }},
    {SDLK_F11, [](Modifiers) { toggleFullscreen(); }},
    {SDLK_F12, [](Modifiers m) { followFocusedLink(m.ctrl); }},
    {SDLK_HOME, [](Modifiers) { scrollHome(); }},
    {SDLK_PAGEUP, [](Modifiers) { scrollBy(-viewportHeight); }},
    {SDLK_END, [](Modifiers) { scrollToEnd(); }},
    {SDLK_PAGEDOWN, [](Modifiers) { scrollBy(viewportHeight); }},
    {SDLK_RIGHT, [](Modifiers m) { followOrForward(m.ctrl); }},
    {SDLK_LEFT, [](Modifiers) { back(); }},
    {SDLK_DOWN, [](Modifiers) { scrollBy(cellHeight); }},
    {SDLK_UP, [](Modifiers) { scrollBy(-cellHeight); }},
};

}  // namespace

SDL_Keycode boundKey(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_KP_ENTER:
            return SDLK_RETURN;
        case SDLK_KP_PLUS:
        case SDLK_EQUALS:  // '+' is Shift+'=' on US, UK and French keyboards
            return SDLK_PLUS;
        case SDLK_KP_MINUS:
            return SDLK_MINUS;
        default:
            break;
    }
    // A letter of another script (a Cyrillic 'o' where 'j' is on a US
    // keyboard): the key's place decides, so every layout can browse.
    if ((key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym > 0x7F) {
        if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
            return SDLK_a + (key.scancode - SDL_SCANCODE_A);
        }
        if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
            return SDLK_1 + (key.scancode - SDL_SCANCODE_1);
        }
        if (key.scancode == SDL_SCANCODE_0) {
            return SDLK_0;
        }
    }
    return key.sym;
}

void handleKeyDown(const SDL_KeyboardEvent& event) {
    Modifiers m{(event.keysym.mod & KMOD_CTRL) != 0, (event.keysym.mod & KMOD_SHIFT) != 0};
    SDL_Keycode key = boundKey(event.keysym);
    for (const KeyBinding& binding : keyBindings) {
        if (binding.key == key) {
            binding.action(m);
            return;
        }
    }
}

void handleTextInput(const SDL_TextInputEvent& event) {
    if (event.text[0] == '/' || event.text[0] == ':') {
        openPrompt(std::string(1, event.text[0]));
    }
}

void handleMouseMotion(const SDL_MouseMotionEvent& event) {
    int link = linkAt(textIndexAt(event.x, event.y));
    if (link < 0) {
        // Moving off a link keeps it focused.
        SDL_SetCursor(SDL_GetDefaultCursor());
        return;
    }
    if (link != focusedLink) {
        focusedLink = link;
        needsRedraw = true;
        const std::string& target = docLinks[std::size_t(link)].target;
        if (!target.empty()) {
            ensureGlyphsUtf8(*statusFont, target);
        }
    }
    SDL_SetCursor(handCursor);
}

void handleMouseButtonUp(const SDL_MouseButtonEvent& event) {
    switch (event.button) {
        case SDL_BUTTON_LEFT:
        case SDL_BUTTON_RIGHT: {
            // The pointer's motion focused the link under it, but Tab may have
            // moved the focus since: the focused link is the one acted on.
            const Link* link = focusedLinkOrNull();
            if (linkAt(textIndexAt(event.x, event.y)) < 0 || !link) {
                return;
            }
            if (event.button == SDL_BUTTON_LEFT) {
                followFocusedLink(false);
            } else if (std::string url = resolveUrl(link->target, shownAddress(pageState));
                       !url.empty()) {
                SDL_SetClipboardText(url.c_str());
            }
            break;
        }
        case SDL_BUTTON_X1:
            back();
            break;
        case SDL_BUTTON_X2:
            forward();
            break;
        default:
            break;
    }
}

void handleMouseWheel(const SDL_MouseWheelEvent& event) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    int sign = event.y > 0 ? 1 : event.y < 0 ? -1 : 0;
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        sign = -sign;
    } else if (event.direction != SDL_MOUSEWHEEL_NORMAL) {
        sign = 0;
    }
    if (sign != 0) {
        scrollBy(std::int64_t(-3) * sign * cellHeight);
    }
}

}  // namespace quillmoss
