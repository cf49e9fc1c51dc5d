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

// That no certificate can be checked, since the known hosts are there but
// cannot be read for reason.
std::string unreadableKnownHostsMessage(const std::string& reason);

// A few words saying why a Gemini download brought nothing to save, as for
// transferFailureReason: "certificate changed", "51 Not found"; empty for a
// 2x answer.
std::string geminiFailureReason(const GeminiResponse& response);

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
