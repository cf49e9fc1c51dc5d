#pragma once

// The words the browser uses to say why a transfer failed.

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

// One short sentence for the status line saying why a Gemini request for url
// brought no page: why it got no answer ("Certificate changed for HOST:
// :trust to accept it", "Redirect loop: URL"), or what an answer that is no
// page said ("51 Not found", "Client certificates are not supported: URL").
// Empty for a 2x answer.
std::string geminiFailureMessage(const GeminiResponse& response, const std::string& url);

// A few words saying why a Gemini download got no answer, as for
// transferFailureReason: "certificate changed", "timed out"; empty when it
// got one.
std::string geminiFailureReason(const GeminiResponse& response);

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
