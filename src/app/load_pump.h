#pragma once

// Keeping the window alive while a page transfer blocks the UI thread.

namespace quillmoss {

// The transfer hook of the window (transferHook). Takes every waiting
// event: a quit request sets quitRequested and stops the transfer, Escape
// stops it, window events are handled as in a frame (the window is repainted
// when it asks), and every other key, text and pointer event is dropped, so
// nothing typed during the wait runs afterwards. False to stop.
bool keepWindowAlive();

}  // namespace quillmoss
