#pragma once

// The words for a Gemini request that brought no page, the browser's and
// cli's, from one table.

#include <string>

#include "net/gemini.h"

namespace quillmoss {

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

// cli's line (printed after "cli: ") saying why a request for url brought no
// body: why it got no answer ("certificate changed for HOST:PORT (remove its
// line from PATH to trust the new one)"), or why an answer other than 2x
// gives none ("input requested: QUESTION (give the answer as the query of
// the address)"). Empty for a 2x answer.
std::string geminiFailureLine(const GeminiResponse& response, const std::string& url);

}  // namespace quillmoss
