// Start-up, the browsing frame and shutdown of the browser.

#include "app/main_loop.h"

#include <cstdio>
#include <optional>

#include "app/fonts.h"
#include "app/input_bindings.h"
#include "app/link_focus.h"
#include "app/painter.h"
#include "app/prompt_line.h"
#include "app/settings.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "doc/utf8.h"
#include "net/downloads.h"

namespace quillmoss {

namespace {

void applyColor(const std::optional<SettingColor>& setting, SDL_Color& color) {
    if (setting) {
        color = {Uint8(setting->r), Uint8(setting->g), Uint8(setting->b), 255};
    }
}

// The window and its renderer at the current window size; neither is left
// behind when one of them cannot be made.
bool openWindow() {
    mainWindow =
        SDL_CreateWindow("Browser", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, windowWidth,
                         windowHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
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

bool startUp() {
    readSettings("config.txt", settings);
    if (settings.window) {
        windowWidth = settings.window->first;
        windowHeight = settings.window->second;
    }
    // Left by a browser that was killed while it downloaded.
    removeStaleTemporaryFiles(downloadDirectory());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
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
    createFonts();
    viewportWidth = layoutWidth = windowWidth;
    viewportHeight = layoutHeight = windowHeight;
    applyColors();
    return true;
}

void shutDown() {
    // Fonts own textures of the renderer, so they go first.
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
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_RESIZED) {
        windowWidth = viewportWidth = event.data1;
        windowHeight = viewportHeight = event.data2;
        fitToViewport();
    }
}

void updateWindowTitle() {
    if (titleChanged) {
        titleChanged = false;
        // The desktop takes valid UTF-8 only, and a NUL would cut the rest.
        SDL_SetWindowTitle(mainWindow, displayableUtf8(docTitle).c_str());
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

void runBrowsingFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleBrowsingEvent(event);
    }
    if (needsLayout) {
        installDocument();
    }
    if (needsRedraw) {
        paintPage();
        if (const Link* link = focusedLinkOrNull(); link && !link->target.empty()) {
            paintStatusLine({0, 0}, link->target);
        }
        SDL_RenderPresent(renderer);
    }
    updateWindowTitle();
    SDL_Delay(frameDelayMs);
}

void runMainLoop() {
    if (!startUp()) {
        return;
    }
    while (!quitRequested) {
        if (promptActive) {
            runPromptStep(renderer);
        } else {
            runBrowsingFrame();
        }
    }
    shutDown();
}

}  // namespace quillmoss
