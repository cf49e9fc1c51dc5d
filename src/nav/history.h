#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace quillmoss {

inline constexpr std::size_t historySize = 16;

struct HistorySlot {
    // An address or a file path; empty in a slot never written. A page
    // reached by a sensitive answer is kept under its shown address, so
    // coming back to it asks the question again.
    std::string url;
    int scrollX = 0;  // the offsets to restore
    int scrollY = 0;
};

// The pages visited in this window: a ring of 16 slots. Going back may reach
// oldest, going forward newest; all index arithmetic wraps at 16.
struct History {
    std::array<HistorySlot, historySize> slots;
    std::size_t current = 0;  // the page being shown
    std::size_t oldest = 0;
    std::size_t newest = 0;
};

extern History history;

// Overwrites the current slot: the page being left and where it was scrolled.
void storeCurrent(const std::string& url, int scrollX, int scrollY);

// Adds url after the current slot at scroll (0, 0). Everything forward of
// the current slot is dropped; a full ring overwrites its oldest entry.
void pushEntry(const std::string& url);

// Move through the ring, reloading the entry's page from the network or its
// file and restoring its scroll offsets. A page that fails to load leaves
// the previous page shown, with the ring moved to its slot. Going back onto
// the slot before the first page shows an empty page.
void goBack();
void goForward();

}  // namespace quillmoss
