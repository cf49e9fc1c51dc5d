#pragma once

// The words the browser uses to say why a transfer failed; those of Gemini
// requests are in net/gemini_failure_text.h.

#include <curl/curl.h>

#include <cstdint>
#include <string>

#include "net/fetch.h"
#include "net/gemini.h"

namespace quillmoss {

// One short sentence for the status line saying why a page fetch failed,
// such as "Cannot connect to HOST" or "Too large: N bytes (limit 5,000,000)".
// Empty for a result that did not fail.
std::string fetchFailureMessage(const FetchResult& result);

// The status of a Gemini answer with the server's reason: the meta of a
// failure ("51 Not found"), else, and for a failure without one, the
// status's standard name ("10 Input", "31 Permanent redirect", "44 Slow
// down").
std::string geminiStatusText(const GeminiResponse& response);

// The failure kind of the page fetches that stands for a Gemini failure;
// transfer for the ones without a kind of their own.
FetchFailure fetchFailureOf(GeminiFailure failure);

// A few words saying why a transfer failed: "no such host", "cannot
// connect", "timed out", "certificate not trusted", "cancelled", else
// libcurl's own.
std::string transferFailureReason(CURLcode code);

// n with a comma between groups of three digits: 5,000,000.
std::string groupedNumber(std::uint64_t n);

}  // namespace quillmoss
