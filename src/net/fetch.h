#pragma once

// Fetching one page over http, https, gopher or gophers into memory, and the
// transfer handle that every browser transfer (downloads too) starts from.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/transfer_setup.h"

namespace quillmoss {

// No page body is larger.
inline constexpr std::size_t maxPageBytes = 5'000'000;

// The limits of the browser's transfers. Every transfer reads them when it
// starts; tests shorten them before they start any.
extern TransferLimits transferLimits;

// Called between the polls of a page transfer, at least every
// transferPollMs while it waits, and once more when it has ended; a false
// answer (while it runs) aborts it as cancelled. Null means keep going: the
// window installs one to stay alive while a page loads.
using TransferHook = bool (*)();
extern TransferHook transferHook;
inline constexpr long transferPollMs = 100;

// Why a fetch returned false.
enum class FetchFailure {
    none,
    noSuchHost,
    cannotConnect,
    timedOut,      // no connection in time, or the transfer stalled
    certificate,   // the server's certificate was refused
    notADocument,  // contentType holds the type
    tooLarge,      // contentLength holds the announced size, 0 when none was
    cancelled,     // the transfer hook said stop
    transfer,      // anything else; reason says what
};

// What a page fetch hands back. A default-constructed result is the reset
// state.
struct FetchResult {
    long responseCode = 0;  // HTTP status; 0 for Gopher
    std::string body;
    std::uint64_t contentLength = 0;  // the announced length, else the body length
    std::string contentType;          // as received, or derived from a Gopher item type
    std::string location;             // redirect target of a 3xx answer
    FetchFailure failure = FetchFailure::none;
    std::string host;    // of the address fetched, for messages
    std::string reason;  // what went wrong, for FetchFailure::transfer
};

// Fetches a document of a known type with a HEAD request that decides and a
// GET on a fresh handle that transfers, at most maxPageBytes and never more
// than the HEAD announced. Redirects are not followed: a 3xx answer is the
// document, with its target in location. False for a failed transfer, a
// document of another type or size, or a body longer than announced.
bool fetchHttp(const std::string& url, FetchResult& out);

// Fetches a gopher:// document. Gopher servers send no content type, so it
// comes from the item type in the path: menus are "text/gopher", text files
// "text/plain" (or Markdown and Gemini by the address's ending); other items
// are accepted only by the address's ending. A "/hURL:" path is a link to a
// web page and is fetched with fetchHttp. At most maxPageBytes.
bool fetchGopher(const std::string& url, FetchResult& out);

// The content type of a Gopher item at url, whose path (as urlPath gives it)
// is path: from the item type that follows the path's first "/". Empty when
// the type names no document we lay out.
std::string_view gopherContentType(std::string_view url, std::string_view path);

// A transfer is worth fetching when its content type starts with one of the
// known document types (so parameters may follow) or, failing that, when the
// whole address ends with one of their endings.
bool isKnownDocument(std::string_view url, std::string_view contentType);

// The body of one transfer and the most it may grow to. The bytes are
// reserved to the limit up front, so appending never reallocates.
struct PageBody {
    explicit PageBody(std::size_t limit);

    std::string bytes;
    std::size_t limit;
    bool overflowed = false;  // a chunk would have passed the limit
};

// libcurl write callback with a PageBody as its data: appends the chunk, or
// returns 0 to abort the transfer when the chunk would pass the limit.
std::size_t appendBodyChunk(char* data, std::size_t size, std::size_t count, void* body);

// An easy handle for one browser transfer of url. It never follows
// redirects, speaks only transferProtocols and gives up after
// transferLimits. Null when the handle cannot be made so.
EasyHandle openPageTransfer(const std::string& url);

// Performs a page transfer through a multi handle, so that transferHook runs
// between polls while it waits; CURLE_ABORTED_BY_CALLBACK when the hook
// stopped it.
CURLcode performPageTransfer(CURL* handle);

// The failure a libcurl result stands for; transfer for the ones without a
// kind of their own (and for success, which is no failure to classify).
FetchFailure failureOf(CURLcode code);

}  // namespace quillmoss
