// Start-up, the browsing frame and shutdown of the browser.

#include "app/main_loop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/download_threads.h"
#include "app/fonts.h"
#include "app/input_bindings.h"
#include "app/load_pump.h"
#include "app/message_row.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/prompt_line.h"
#include "app/screen_scale.h"
#include "app/settings.h"
#include "app/shell.h"
#include "app/wait_cursor.h"
#include "base/utf8.h"
#include "doc/installation.h"
#include "nav/page_loading.h"
#include "net/downloads.h"
#include "net/transfer.h"

namespace quillmoss {

namespace {

void applyColor(const std::optional<SettingColor>& setting, SDL_Color& color) {
    if (setting) {
        color = {Uint8(setting->r), Uint8(setting->g), Uint8(setting->b), 255};
    }
}

// The window, hidden until its size is known, and its renderer at the
// current window size; neither is left behind when one of them cannot be
// made.
bool openWindow() {
    mainWindow = SDL_CreateWindow(
        "Browser", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, windowWidth, windowHeight,
        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mainWindow) {
        return false;
    }
    // No vertical sync: the frame delay paces the loop.
    renderer = SDL_CreateRenderer(mainWindow, 0, 0);
    if (!renderer) {
        SDL_DestroyWindow(mainWindow);
        mainWindow = nullptr;
        return false;
    }
    return true;
}

// Debian's SDL falls back to its offscreen driver when there is no display:
// a window nobody can see. Only a driver asked for by name may be one.
bool haveDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Without a "window" setting the first window holds 80 columns by 30 rows
// of the cell, within the screen's usable area.
void fitFirstWindow() {
    SDL_Point perUnit = windowPixels(1000, 1000);
    std::int64_t w = std::int64_t(defaultColumns) * cellWidth * 1000 / std::max(perUnit.x, 1);
    std::int64_t h = std::int64_t(defaultRows) * cellHeight * 1000 / std::max(perUnit.y, 1);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(mainWindow), 0), &usable) ==
            0 &&
        usable.w > 0 && usable.h > 0) {
        w = std::min<std::int64_t>(w, usable.w);
        h = std::min<std::int64_t>(h, usable.h);
    }
    SDL_SetWindowSize(mainWindow, int(std::max<std::int64_t>(w, 1)),
                      int(std::max<std::int64_t>(h, 1)));
    // Placed for its first size; the new one goes where the desktop puts a
    // window of it.
    const int display = std::max(SDL_GetWindowDisplayIndex(mainWindow), 0);
    SDL_SetWindowPosition(mainWindow, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

bool startUp() {
    readSettings(settingsFilePath(), settings);
    if (settings.window) {
        windowWidth = settings.window->first;
        windowHeight = settings.window->second;
    }
    // Left by a browser that was killed while it downloaded.
    removeStaleTemporaryFiles(downloadDirectory());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Cannot start the display: %s\n", SDL_GetError());
        return false;
    }
    if (!haveDisplay()) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            std::fprintf(stderr, "No display to open a window on: cannot reach DISPLAY=%s\n",
                         display);
        } else {
            std::fprintf(stderr,
                         "No display to open a window on: DISPLAY and WAYLAND_DISPLAY are unset\n");
        }
        SDL_Quit();
        return false;
    }
    if (!openWindow()) {
        // The "window" setting may ask for more than the renderer allows.
        std::fprintf(stderr, "Cannot open a window of %d x %d (%s); opening 640 x 480\n",
                     windowWidth, windowHeight, SDL_GetError());
        windowWidth = 640;
        windowHeight = 480;
        if (!openWindow()) {
            std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
            SDL_Quit();
            return false;
        }
    }
    SDL_SetWindowKeyboardGrab(mainWindow, SDL_FALSE);
    waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    displayScale = settings.scale.value_or(screenScale(mainWindow, renderer));
    createFonts();
    if (!settings.window) {
        fitFirstWindow();
    }
    SDL_ShowWindow(mainWindow);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mainWindow, &w, &h);
    SDL_Point pixels = windowPixels(w, h);
    windowWidth = pixels.x;
    windowHeight = pixels.y;
    registerWakeEvent();
    installWindowHooks();
    transferHook = keepWindowAlive;
    viewportWidth = layoutWidth = windowWidth;
    viewportHeight = layoutHeight = windowHeight;
    applyColors();
    return true;
}

void shutDown() {
    // Fonts own textures of the renderer, so they go first.
    transferHook = nullptr;
    destroyFonts();
    SDL_FreeCursor(handCursor);
    SDL_FreeCursor(waitCursor);
    handCursor = waitCursor = nullptr;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(mainWindow);
    renderer = nullptr;
    mainWindow = nullptr;
    SDL_Quit();
}

}  // namespace

void applyColors() {
    applyColor(settings.bgcolor, bgColor);
    applyColor(settings.fgcolor, fgColor);
    applyColor(settings.linkbgcol, linkBgColor);
    applyColor(settings.linkbgsel, linkBgSelColor);
    applyColor(settings.findbgcol, findBgColor);
    applyColor(settings.statusbgcol, statusBgColor);
    // The bars' text reads on their background unless a colour is set.
    statusFgColor = contrastingTextColor(statusBgColor);
    applyColor(settings.statusfgcol, statusFgColor);
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_RESIZED: {
            SDL_Point pixels = windowPixels(event.data1, event.data2);
            windowWidth = viewportWidth = pixels.x;
            windowHeight = viewportHeight = pixels.y;
            fitToViewport();
            break;
        }
        // The window's contents may be gone: nothing keeps them while it is
        // covered or minimised.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            needsRedraw = true;
            break;
        default:
            break;
    }
}

void updateWindowTitle() {
    if (titleChanged) {
        titleChanged = false;
        // The desktop takes valid UTF-8 only, and a NUL would cut the rest.
        // No page at all (back past the first one) names the window as at start.
        std::string title = docTitle.empty() ? "Browser" : displayableUtf8(docTitle);
        SDL_SetWindowTitle(mainWindow, title.c_str());
    }
}

void handleBrowsingEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            handleTextInput(event.text);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONUP:
            handleMouseButtonUp(event.button);
            break;
        case SDL_MOUSEWHEEL:
            handleMouseWheel(event.wheel);
            break;
        default:
            break;
    }
}

void dispatchEvent(const SDL_Event& event) {
    // A quit taken during a load ends the program: nothing queued behind it
    // may start another one.
    if (quitRequested) {
        return;
    }
    if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONUP ||
        event.type == SDL_MOUSEWHEEL) {
        clearMessage();
    }
    if (promptActive) {
        handlePromptEvent(event);
        return;
    }
    noteBrowsingEvent(event);
    handleBrowsingEvent(event);
}

void runFrame(SDL_Renderer* target) {
    std::string promptBefore = promptText;
    bool promptWasOpen = promptActive;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, int(frameDelayMs))) {
        dispatchEvent(event);
        while (SDL_PollEvent(&event)) {
            dispatchEvent(event);
        }
    }
    takeThreadMessage();
    if (promptActive && (!promptWasOpen || promptText != promptBefore)) {
        promptDirty = true;
    }
    if (layOutAndRepaint(target)) {
        titleChanged = true;  // every installed page names the window
    }
    updateWindowTitle();
}

void visitStart(const std::string& start) {
    navigationHooks.askForInput = nullptr;
    visit(start);
    installWindowHooks();
}

bool layOutAndRepaint(SDL_Renderer* target) {
    bool laidOut = needsLayout;
    if (laidOut) {
        installDocument();
    }
    if (needsRedraw || (promptActive && promptDirty)) {
        paintWindow();
        SDL_RenderPresent(target);
    }
    return laidOut;
}

void runBrowsingFrame() {
    runFrame(renderer);
}

bool runMainLoop(const std::string& start) {
    if (!startUp()) {
        return false;
    }
    // The window shows at once; the start page loads in it, so that a slow
    // or silent server can be cancelled or the window closed like any load.
    if (!start.empty()) {
        runFrame(renderer);
        WaitCursorScope wait;
        visitStart(start);
    }
    while (!quitRequested) {
        runFrame(renderer);
    }
    shutDown();
    return true;
}

}  // namespace quillmoss
