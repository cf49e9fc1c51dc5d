#pragma once

// The wait cursor shown while a page loads.

namespace quillmoss {

// Shows the wait cursor for as long as it lives: page loads block the UI
// thread. Does nothing before the window exists.
struct WaitCursorScope {
    WaitCursorScope();
    ~WaitCursorScope();
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

}  // namespace quillmoss
