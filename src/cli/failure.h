#pragma once

// The one-line reasons `cli` gives when it fails, each printed after "cli: ".

#include <curl/curl.h>

#include <string>

#include "net/gemini.h"

namespace quillmoss {

// Why a transfer of url failed with code; detail is libcurl's own text for
// the cases without a sentence of their own.
std::string describeTransferFailure(CURLcode code, const std::string& url,
                                    const std::string& detail);

// Why a Gemini request for url brought no answer; response.failure is not
// none.
std::string describeGeminiFailure(const GeminiResponse& response, const std::string& url);

// Why an answer other than 2x gives no body to write: the server asks for
// input, redirects, refuses or wants a client certificate.
std::string describeGeminiRefusal(const GeminiResponse& response);

// That the certificate of an accepted host could not be stored.
std::string describeKnownHostsWriteFailure(const GeminiResponse& response);

// Why what (a file name, or "standard output") could not be written; error
// is an errno value.
std::string describeWriteFailure(const std::string& what, int error);

}  // namespace quillmoss
