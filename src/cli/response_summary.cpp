#include "cli/response_summary.h"

namespace quillmoss {

bool readSummary(CURL* handle, ResponseSummary& summary) {
    long code = 0;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) {
        return false;
    }
    summary.responseCode = int(code);
    curl_off_t length = 0;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        summary.contentLength = length < 1 ? 0 : std::int64_t(length);
    }
    char* type = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        summary.contentType = type;
    }
    char* location = nullptr;
    if (code >= 300 && code <= 399 &&
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        summary.location = location;
    }
    return true;
}

std::string formatSummary(const std::string& url, const ResponseSummary& summary) {
    return "URL: " + url + "\nResponse Code: " + std::to_string(summary.responseCode) +
           "\nContent Type: " + summary.contentType +
           "\nContent Length: " + std::to_string(summary.contentLength) +
           "\nLocation: " + summary.location + "\n";
}

}  // namespace quillmoss
