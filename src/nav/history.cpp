// The history ring and moving back and forth in it.

#include "nav/history.h"

#include "nav/gemini_page.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "nav/view_requests.h"
#include "net/url.h"

namespace quillmoss {

History history;

namespace {

std::size_t nextSlot(std::size_t index) {
    return (index + 1) % historySize;
}
std::size_t previousSlot(std::size_t index) {
    return (index + historySize - 1) % historySize;
}

// Shows the page of the slot just moved to at its saved offsets, or leaves
// the page shown when it cannot be loaded any more. A load the user cancelled
// moves the ring back to the slot it came from, as if nothing had happened.
// The glyph check runs for network pages too: the page may hold new
// characters since it was shown.
void showSlot(const HistorySlot& slot, std::size_t from) {
    bool network = isSupportedUrl(slot.url);
    bool loaded = network ? loadPage(slot.url) : openFile(slot.url);
    if (!loaded) {
        // Only a transfer can be cancelled; a file leaves the last one's
        // failure as it was.
        if (network && lastLoadFailure == FetchFailure::cancelled) {
            history.current = from;
        }
        return;
    }
    scrollX = slot.scrollX;
    scrollY = slot.scrollY;
    newPageStored = true;
    needsLayout = true;
}

void keepScrollPosition() {
    history.slots[history.current].scrollX = scrollX;
    history.slots[history.current].scrollY = scrollY;
}

}  // namespace

void storeCurrent(const std::string& url, int x, int y) {
    history.slots[history.current] = {url, x, y};
}

void pushEntry(const std::string& url) {
    history.current = nextSlot(history.current);
    if (history.current == history.oldest) {
        history.oldest = nextSlot(history.oldest);
    }
    history.newest = history.current;
    history.slots[history.current] = {url, 0, 0};
}

void goBack() {
    titleChanged = true;
    if (history.current == history.oldest) {
        return;
    }
    keepScrollPosition();
    std::size_t from = history.current;
    history.current = previousSlot(history.current);
    HistorySlot slot = history.slots[history.current];
    if (!slot.url.empty()) {
        showSlot(slot, from);
        return;
    }
    pageState.clear();
    pendingQuestion = {};
    scrollX = 0;
    scrollY = 0;
    needsLayout = true;
}

void goForward() {
    titleChanged = true;
    if (history.current == history.newest) {
        return;
    }
    keepScrollPosition();
    std::size_t from = history.current;
    history.current = nextSlot(history.current);
    HistorySlot slot = history.slots[history.current];
    if (!slot.url.empty()) {
        showSlot(slot, from);
    }
}

}  // namespace quillmoss
