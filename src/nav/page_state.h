#pragma once

// The current page as it came from the network or a file, before layout,
// and what of its address may be shown and kept.

#include <string>

namespace quillmoss {

// The current page before layout. The members are always replaced together:
// a load that fails changes none of them.
struct PageState {
    std::string url;          // the requested address, or the file path as typed
    std::string contentType;  // as received (parameters included), or from a file's ending
    std::string body;         // the bytes exactly as received or read
    // The query of url is the answer to a sensitive question (Gemini status
    // 11). Only a reload sends it again: everything else takes the page's
    // address from shownAddress.
    bool sensitiveQuery = false;

    void clear() {
        url.clear();
        contentType.clear();
        body.clear();
        sensitiveQuery = false;
    }
};

// Defined with the operations that replace it (page_loading.cpp).
extern PageState pageState;

// url without its query; a fragment stays.
std::string withoutQuery(const std::string& url);

// The page's address as the window shows, copies and resolves links against
// and as the history keeps it: withoutQuery(url) when its query is a
// sensitive answer, url itself otherwise.
std::string shownAddress(const PageState& page);

// Whether the page's address is private: reached by a sensitive answer, or
// naming a user or a password. Nothing that outlives the window or lists
// addresses beyond its own back and forward (a stored history, bookmarks,
// the prompt's history) may keep such a page's address, not even its shown
// one. An address alone, such as one typed, is private when
// urlHasCredentials (net/url.h) says so.
bool isPrivateAddress(const PageState& page);

}  // namespace quillmoss
