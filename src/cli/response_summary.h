#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string>

namespace quillmoss {

// What `cli -r` reports about a response.
struct ResponseSummary {
    int responseCode = 0;
    std::int64_t contentLength = 0;  // 0 when none was announced
    std::string contentType;
    std::string location;  // only for 3xx answers
};

// Reads the summary of the last transfer on handle; false when there is no
// response code. Each other field keeps its default when it cannot be read.
bool readSummary(CURL* handle, ResponseSummary& summary);

// The summary block, "URL: ..." to "Location: ...", with its final newline.
std::string formatSummary(const std::string& url, const ResponseSummary& summary);

}  // namespace quillmoss
