#pragma once

// The message row: one short sentence in the status line that says what
// went wrong (or what a download did), shown until the next key, click or
// scroll.

#include <SDL.h>

#include <string>

namespace quillmoss {

// The sentence shown; empty for none. UI thread only.
extern std::string statusMessage;

// UI thread: shows text in the status line and writes it, made displayable,
// as one line to standard error for a terminal user.
void postMessage(const std::string& text);

// Any thread: hands text over to the UI thread, which shows it at its next
// frame, and wakes the frame loop. A message not yet taken is replaced.
void postMessageFromThread(const std::string& text);

// UI thread, once a frame: shows the message another thread handed over.
void takeThreadMessage();

// UI thread: ends the message (on a key, click or scroll).
void clearMessage();

// Registers the event that wakes a waiting frame loop; without it, a
// handed-over message waits for the loop's own time-out.
void registerWakeEvent();

// Drops the shown and any handed-over message and forgets the wake event.
void resetMessages();

}  // namespace quillmoss
