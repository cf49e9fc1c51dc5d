// The transfer modes of `cli`: the response summary of -r, the body of -o on
// standard output and the body of -d in a file.

#include "cli/transfer.h"

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>

namespace quillmoss {

namespace {

// What `cli -r` reports about a response.
struct ResponseSummary {
    int responseCode = 0;
    std::int64_t contentLength = 0;  // 0 when none was announced
    std::string contentType;
    std::string location;  // only for 3xx answers
};

// Reads the summary of the last transfer on handle; false when there is no
// response code. Each other field keeps its default when it cannot be read.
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

// The summary block, "URL: ..." to "Location: ...", with its final newline.
std::string formatSummary(const std::string& url, const ResponseSummary& summary) {
    return "URL: " + url + "\nResponse Code: " + std::to_string(summary.responseCode) +
           "\nContent Type: " + summary.contentType +
           "\nContent Length: " + std::to_string(summary.contentLength) +
           "\nLocation: " + summary.location + "\n";
}

// libcurl write callback with a FILE* as its data.
std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, 1, size * count, static_cast<std::FILE*>(file));
}

// A handle for url, or null. Redirects are not followed: each mode shows the
// answer the address itself gives.
CURL* openTransfer(const std::string& url) {
    CURL* handle = curl_easy_init();
    if (handle) {
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    }
    return handle;
}

}  // namespace

void printSummary(const std::string& url) {
    CURL* handle = openTransfer(url);
    if (!handle) {
        return;
    }
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    ResponseSummary summary;
    bool answered = curl_easy_perform(handle) == CURLE_OK && readSummary(handle, summary);
    curl_easy_cleanup(handle);
    if (answered) {
        std::fputs(formatSummary(url, summary).c_str(), stdout);
        std::fflush(stdout);
    }
}

void printBody(const std::string& url) {
    CURL* handle = openTransfer(url);
    if (!handle) {
        return;
    }
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
    curl_easy_perform(handle);
    curl_easy_cleanup(handle);
}

void saveBody(const std::string& url, const std::string& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        return;
    }
    if (CURL* handle = openTransfer(url)) {
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, out);
        curl_easy_perform(handle);
        curl_easy_cleanup(handle);
    }
    std::fclose(out);
}

}  // namespace quillmoss
