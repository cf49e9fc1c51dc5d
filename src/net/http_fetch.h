#pragma once

#include <string>

#include "net/fetch_result.h"

namespace quillmoss {

// Fetches a document of a known type with a HEAD request that decides and a
// GET on a fresh handle that transfers, at most maxPageBytes and never more
// than the HEAD announced. Redirects are not followed: a 3xx answer is the
// document, with its target in location. False for a failed transfer, a
// document of another type or size, or a body longer than announced.
bool fetchHttp(const std::string& url, FetchResult& out);

}  // namespace quillmoss
