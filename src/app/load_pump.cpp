// The window's part in a blocking page transfer.

#include "app/load_pump.h"

#include <SDL.h>

#include "app/main_loop.h"
#include "app/prompt_line.h"
#include "app/shell.h"

namespace quillmoss {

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
            case SDL_TEXTINPUT:
                noteTextTaken();  // the key that started the load may have sent it
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window);
                break;
            default:
                break;
        }
    }
    // The page being left is still the one stored, so it can be laid out and
    // painted again meanwhile; the prompt line stays open until the load ends.
    layOutAndRepaint(renderer);
    return keepGoing;
}

}  // namespace quillmoss
