// The wait cursor shown while the UI thread is busy loading.

#include "app/wait_cursor.h"

#include "app/shell.h"

namespace quillmoss {

WaitCursorScope::WaitCursorScope() {
    if (waitCursor) {
        SDL_SetCursor(waitCursor);
    }
}

WaitCursorScope::~WaitCursorScope() {
    if (waitCursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

}  // namespace quillmoss
