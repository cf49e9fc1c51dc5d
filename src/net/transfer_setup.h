#pragma once

// What every libcurl transfer is set up with, the browser's and cli's alike:
// an owned easy handle, the protocols it may speak and how long it waits.
// Header-only, so that cli, which links none of the browser's code, shares
// it.

#include <curl/curl.h>

#include <memory>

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

}  // namespace quillmoss
