#pragma once

// The current page as it came from the network or a file, before layout.

#include <string>

namespace quillmoss {

// The current page before layout. The three members are always replaced
// together: a load that fails changes none of them.
struct PageState {
    std::string url;          // the requested address, or the file path as typed
    std::string contentType;  // as received (parameters included), or from a file's ending
    std::string body;         // the bytes exactly as received or read

    void clear() {
        url.clear();
        contentType.clear();
        body.clear();
    }
};

// Defined with the operations that replace it (page_loading.cpp).
extern PageState pageState;

}  // namespace quillmoss
