// The window's part in a blocking page transfer.

#include "app/load_pump.h"

#include <SDL.h>

#include "app/main_loop.h"
#include "app/page_view.h"
#include "app/shell.h"
#include "doc/installation.h"

namespace quillmoss {

namespace {

// The page being left is still the one stored, so it can be laid out and
// painted again meanwhile; the prompt line stays open until the load ends.
void repaintWhileLoading() {
    if (needsLayout) {
        installDocument();
    }
    if (needsRedraw || (promptActive && promptDirty)) {
        paintWindow();
        SDL_RenderPresent(renderer);
    }
}

}  // namespace

bool keepWindowAlive() {
    bool keepGoing = !quitRequested;
    SDL_Event event;
    while (keepGoing && SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quitRequested = true;
                keepGoing = false;
                break;
            case SDL_KEYDOWN:
                keepGoing = event.key.keysym.sym != SDLK_ESCAPE;
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window);
                break;
            default:
                break;
        }
    }
    repaintWhileLoading();
    return keepGoing;
}

}  // namespace quillmoss
