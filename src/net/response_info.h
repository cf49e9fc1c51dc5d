#pragma once

#include <curl/curl.h>

#include "net/fetch_result.h"

namespace quillmoss {

// Copies the status, the announced length (0 when none), the content type
// and, for a 3xx answer, the redirect target of the last transfer on handle
// into out. False, with out untouched, when there is no status to read.
bool readResponseInfo(CURL* handle, FetchResult& out);

}  // namespace quillmoss
