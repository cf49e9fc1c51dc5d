#pragma once

// The transfer layer under every libcurl transfer, the browser's and cli's
// alike: an owned easy handle, the protocols it may speak, how long it waits
// and how much a page may hold, the hook that keeps the window alive while a
// page transfer blocks it, and what the head of an answer said.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quillmoss {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// The protocols a transfer may speak, whatever the address says: a page
// must not make the browser read local files or talk to other local
// services.
inline constexpr const char* transferProtocols = "http,https,gopher,gophers";

// How long a transfer waits: for its connection, and for data once it has
// stalled (fewer than stallBytesPerSecond arriving for stallSeconds). The
// defaults are those of every transfer, Gemini requests included. A Gemini
// answer's whole header must also have come within geminiHeaderTimeoutMs of
// the start of its connection, however steadily it trickles in.
struct TransferLimits {
    long connectTimeoutMs = 15'000;
    long stallSeconds = 20;
    long stallBytesPerSecond = 1;
    long geminiHeaderTimeoutMs = 30'000;
};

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

// What the head of an answer said: the status, the announced length, the
// content type and, for a 3xx answer, the redirect target.
struct ResponseInfo {
    long responseCode = 0;
    std::uint64_t contentLength = 0;  // 0 when none was announced
    std::string contentType;          // empty when none was sent
    std::string location;             // only for 3xx answers
};

// The head of the last answer on handle; none when there is no status to
// read. Each other field keeps its default when it cannot be read.
std::optional<ResponseInfo> readResponseInfo(CURL* handle);

}  // namespace quillmoss
