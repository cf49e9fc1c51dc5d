#pragma once

// The one-line reasons `cli` gives when it fails, each printed after "cli: ";
// those of Gemini requests are in net/gemini_failure_text.h, beside the
// browser's.

#include <curl/curl.h>

#include <string>

#include "net/gemini.h"

namespace quillmoss {

// Why a transfer of url failed with code; detail is libcurl's own text for
// the cases without a sentence of their own.
std::string describeTransferFailure(CURLcode code, const std::string& url,
                                    const std::string& detail);

// That the certificate of an accepted host could not be stored.
std::string describeKnownHostsWriteFailure(const GeminiResponse& response);

// Why what (a file name, or "standard output") could not be written; error
// is an errno value.
std::string describeWriteFailure(const std::string& what, int error);

}  // namespace quillmoss
