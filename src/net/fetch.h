#pragma once

// The page fetchers: one page over http, https, gopher or gophers into
// memory, on the transfer layer of net/transfer.h.

#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "net/transfer.h"

namespace quillmoss {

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

// The failure a libcurl result stands for; transfer for the ones without a
// kind of their own (and for success, which is no failure to classify).
FetchFailure failureOf(CURLcode code);

}  // namespace quillmoss
