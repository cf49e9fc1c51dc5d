#pragma once

// What navigation shares with the view above it, which it cannot see: the
// scroll offsets, the requests it makes of the next frame, and the hooks
// through which the window shows what navigation has to say.

#include <string>

namespace quillmoss {

// The document pixel at the viewport's top-left corner. A new page starts at
// the top; the history keeps and restores them.
extern int scrollX;
extern int scrollY;

// Requests to the frame, which consumes them in the order layout, repaint,
// title.
extern bool needsLayout;
extern bool titleChanged;
// A page was stored anew (a load, a reload, a step through the history), not
// laid out again as the same page: its installation scrolls to its fragment
// and lets the fonts add its glyphs.
extern bool newPageStored;
// The user asked to quit: a load that ends now says nothing more.
extern bool quitRequested;

// The window installs these at start-up; a null one does nothing.
struct NavigationHooks {
    // Shows one sentence in the message row.
    void (*postMessage)(const std::string& text) = nullptr;
    // A Gemini server at url asks for input: opens the prompt line with the
    // server's question (empty when it sent none), its text drawn as '*'
    // when sensitive, and the text typed there, and nothing else, goes to
    // url as the answer. False when there is no prompt line to open.
    bool (*askForInput)(const std::string& url, const std::string& question,
                        bool sensitive) = nullptr;
};
extern NavigationHooks navigationHooks;

// Says text through navigationHooks.postMessage.
void postLoadMessage(const std::string& text);

}  // namespace quillmoss
