// The five lines of `cli -r`.

#include "cli/summary.h"

namespace quillmoss {

std::string formatSummary(const std::string& url, const ResponseSummary& summary) {
    return "URL: " + url + "\nResponse Code: " + std::to_string(summary.responseCode) +
           "\nContent Type: " + summary.contentType +
           "\nContent Length: " + std::to_string(summary.contentLength) +
           "\nLocation: " + summary.location + "\n";
}

}  // namespace quillmoss
