#pragma once

#include <string>

#include "doc/flat_document.h"
#include "net/fetch.h"

namespace quillmoss {

// Every operation here replaces the page state as a whole or not at all and
// leaves the layout to the next frame (needsLayout, newPageStored). A failure
// keeps the current page, the history and the view, and says why in the
// message row (navigationHooks). None shows the wait cursor: the window does
// around what it starts.

// Why the last loadPage failed; none after one that succeeded.
extern FetchFailure lastLoadFailure;

// Fetches an address into the page state: gopher:// (in any letter case)
// through the Gopher fetcher, gemini:// as loadGeminiPage does, everything
// else through the HTTP fetcher. An HTTP redirect or error page of a known
// type is stored like any other page. A failure is posted
// to the message row, except when the user quit during the transfer. With
// sensitiveQuery the query of url is the answer to a sensitive question
// (PageState::sensitiveQuery). Any load drops the pending question.
bool loadPage(const std::string& url, bool sensitiveQuery = false);

// Loads a supported address, stores the page being left (with its scroll
// position) in the history, pushes the new one (as shownAddress gives it)
// and scrolls to the top.
bool navigate(const std::string& url, bool sensitiveQuery = false);

// Reads a local file of a known document type into the page state and asks
// for a layout. A missing path, an unknown ending, a file that is not a
// regular file (a FIFO or a device), one over 50,000,000 bytes or one that
// cannot be read whole returns false, keeps the current page and posts
// "Cannot open PATH". A directory with a known ending opens as an empty page.
bool openFile(const std::string& path);

// Opens a file the way navigate loads an address: the page being left goes
// into the history and the file is shown from the top (or its fragment).
bool visitFile(const std::string& path);

// An address or a file as typed on the prompt line or given at start, the
// blanks and line ends around it trimmed: a supported address is navigated
// to; a path (absolute, relative, "~/..." or a file:// address) that exists
// is visited. Anything else posts "Cannot open TEXT" and returns false.
bool visit(const std::string& text);

// Where a link of the page leads: its target resolved against the page's
// shown address, or, when that gives none on a page read from a file, the
// existing file beside the page that a relative target names. Both empty
// for neither.
struct LinkDestination {
    std::string address;
    std::string file;
};
LinkDestination linkDestination(const Link& link);

// Loads the current address or file again, keeping the scroll position and
// the history; a page reached by a sensitive answer sends it again. While a
// question is pending, asks it instead (askPendingQuestion).
void reload();

}  // namespace quillmoss
