#include "net/response_info.h"

namespace quillmoss {

bool readResponseInfo(CURL* handle, FetchResult& out) {
    long code = 0;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) {
        return false;
    }
    out.responseCode = code;
    curl_off_t length = 0;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        out.contentLength = length < 1 ? 0 : std::uint64_t(length);
    }
    char* type = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        out.contentType = type;
    }
    if (code < 300 || code > 399) {
        return true;
    }
    char* location = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        out.location = location;
    }
    return true;
}

}  // namespace quillmoss
