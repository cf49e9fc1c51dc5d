// The shell's view state, its initial values and their reset.

#include "app/shell.h"

#include <cstdint>

#include "app/message_row.h"
#include "app/prompt_line.h"

namespace quillmoss {

namespace {

// The values of a fresh process that are not null, zero, false or empty.
struct InitialViewState {
    int windowWidth = 640;
    int windowHeight = 480;
    int maxColumns = 80;
    double displayScale = 1;
    bool needsRedraw = true;
    int focusedLink = -1;
    SDL_Color bgColor = {0, 0, 0, 255};
    SDL_Color fgColor = {255, 255, 255, 255};
    SDL_Color linkBgColor = {0, 0, 255, 255};
    // Dark enough that white text reads on each at 4.5:1 or more; the bars
    // stand apart from a black page.
    SDL_Color linkBgSelColor = {192, 0, 0, 255};
    SDL_Color findBgColor = {96, 96, 0, 255};
    SDL_Color statusBgColor = {48, 48, 48, 255};
    SDL_Color statusFgColor = {255, 255, 255, 255};
};

constexpr InitialViewState initial;

}  // namespace

// The rest start zero-initialised.
SDL_Window* mainWindow;
SDL_Cursor* waitCursor;
SDL_Cursor* handCursor;

int windowWidth = initial.windowWidth;
int windowHeight = initial.windowHeight;
int viewportWidth;
int viewportHeight;
int layoutWidth;
int layoutHeight;
int maxColumns = initial.maxColumns;
double displayScale = initial.displayScale;

bool needsRedraw = initial.needsRedraw;
bool glyphCheckPending;
bool promptActive;
bool promptDirty;
bool fullscreen;

int focusedLink = initial.focusedLink;
std::string promptText;
std::string promptLabel;
bool promptSensitive;
std::string promptQuestionUrl;
std::string programPath;

SDL_Color bgColor = initial.bgColor;
SDL_Color fgColor = initial.fgColor;
SDL_Color linkBgColor = initial.linkBgColor;
SDL_Color linkBgSelColor = initial.linkBgSelColor;
SDL_Color findBgColor = initial.findBgColor;
SDL_Color statusBgColor = initial.statusBgColor;
SDL_Color statusFgColor = initial.statusFgColor;

SDL_Point windowPixels(int w, int h) {
    int unitsW = 0, unitsH = 0, pixelsW = 0, pixelsH = 0;
    if (mainWindow && renderer) {
        SDL_GetWindowSize(mainWindow, &unitsW, &unitsH);
        SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
    }
    if (unitsW <= 0 || unitsH <= 0 || pixelsW <= unitsW) {
        return {w, h};
    }
    return {int(std::int64_t(w) * pixelsW / unitsW), int(std::int64_t(h) * pixelsH / unitsH)};
}

SDL_Color contrastingTextColor(SDL_Color background) {
    int luminance = 299 * background.r + 587 * background.g + 114 * background.b;
    return luminance > 127 * 1000 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
}

void resetShellState() {
    mainWindow = nullptr;
    renderer = nullptr;
    waitCursor = handCursor = nullptr;
    windowWidth = initial.windowWidth;
    windowHeight = initial.windowHeight;
    viewportWidth = viewportHeight = layoutWidth = layoutHeight = 0;
    maxColumns = initial.maxColumns;
    displayScale = initial.displayScale;
    cellWidth = initialCellWidth;
    cellHeight = initialCellHeight;
    scrollX = scrollY = 0;
    needsLayout = titleChanged = newPageStored = glyphCheckPending = quitRequested = false;
    promptActive = promptDirty = fullscreen = false;
    needsRedraw = initial.needsRedraw;
    focusedLink = initial.focusedLink;
    promptText.clear();
    promptLabel.clear();
    promptSensitive = false;
    promptQuestionUrl.clear();
    programPath.clear();
    bgColor = initial.bgColor;
    fgColor = initial.fgColor;
    linkBgColor = initial.linkBgColor;
    linkBgSelColor = initial.linkBgSelColor;
    findBgColor = initial.findBgColor;
    statusBgColor = initial.statusBgColor;
    statusFgColor = initial.statusFgColor;
    installWindowHooks();
}

void installWindowHooks() {
    navigationHooks = {.postMessage = postMessage, .askForInput = askForInput};
}

}  // namespace quillmoss
