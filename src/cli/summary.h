#pragma once

// The response summary `cli -r` prints, the same for every protocol.

#include <cstdint>
#include <string>

namespace quillmoss {

struct ResponseSummary {
    int responseCode = 0;
    std::int64_t contentLength = 0;  // 0 when none is known
    std::string contentType = {};
    std::string location = {};  // only for redirects
};

// The summary block, "URL: ..." to "Location: ...", with its final newline.
std::string formatSummary(const std::string& url, const ResponseSummary& summary);

}  // namespace quillmoss
