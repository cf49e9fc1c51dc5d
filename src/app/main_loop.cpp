#include "app/main_loop.h"

#include <algorithm>
#include <memory>

#include "app/painter.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "text/bitmap_font.h"

namespace quillmoss {

namespace {

constexpr Uint32 frameDelayMs = 20;

bool startUp() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    mainWindow =
        SDL_CreateWindow("Browser", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, windowWidth,
                         windowHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!mainWindow) {
        SDL_Quit();
        return false;
    }
    // No vertical sync: the frame delay paces the loop.
    renderer = SDL_CreateRenderer(mainWindow, 0, 0);
    if (!renderer) {
        SDL_DestroyWindow(mainWindow);
        mainWindow = nullptr;
        SDL_Quit();
        return false;
    }
    SDL_SetWindowKeyboardGrab(mainWindow, SDL_FALSE);
    waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    createFonts();
    viewportWidth = layoutWidth = windowWidth;
    viewportHeight = layoutHeight = windowHeight;
    return true;
}

void shutDown() {
    for (std::unique_ptr<FontAtlas>& font : fonts) {
        destroyFont(std::move(font));
    }
    fonts.clear();
    pageFont = promptFont = statusFont = nullptr;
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

void createFonts() {
    int fontCellWidth = 8;
    int fontCellHeight = 8;
    fonts.push_back(std::make_unique<FontAtlas>());
    loadBitmapFont(*fonts.back(), bitmapFont8x16, fontCellWidth, fontCellHeight);
    pageFont = promptFont = statusFont = fonts.back().get();

    // The font's cell is the lower bound of the grid's cell.
    cellWidth = std::max(cellWidth, fontCellWidth);
    cellHeight = std::max(cellHeight, fontCellHeight);
}

void handleBrowsingEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_RESIZED) {
                windowWidth = viewportWidth = event.window.data1;
                windowHeight = viewportHeight = event.window.data2;
                needsLayout = true;
            }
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
        if (focusedLink >= 0 && std::size_t(focusedLink) < docLinks.size() &&
            !docLinks[std::size_t(focusedLink)].target.empty()) {
            paintStatusLine({0, 0}, docLinks[std::size_t(focusedLink)].target);
        }
        SDL_RenderPresent(renderer);
    }
    if (titleChanged) {
        titleChanged = false;
        SDL_SetWindowTitle(mainWindow, docTitle.c_str());
    }
    SDL_Delay(frameDelayMs);
}

void runMainLoop() {
    if (!startUp()) {
        return;
    }
    while (!quitRequested) {
        runBrowsingFrame();
    }
    shutDown();
}

}  // namespace quillmoss
