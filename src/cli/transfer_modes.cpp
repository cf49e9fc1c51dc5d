#include "cli/transfer_modes.h"

#include <curl/curl.h>

#include <cstdio>

#include "cli/file_writer.h"
#include "cli/response_summary.h"

namespace quillmoss {

void printSummary(const std::string& url) {
    CURL* handle = curl_easy_init();
    if (!handle) {
        return;
    }
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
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
    CURL* handle = curl_easy_init();
    if (!handle) {
        return;
    }
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
    curl_easy_perform(handle);
    curl_easy_cleanup(handle);
}

void saveBody(const std::string& url, const std::string& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        return;
    }
    if (CURL* handle = curl_easy_init()) {
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, out);
        curl_easy_perform(handle);
        curl_easy_cleanup(handle);
    }
    std::fclose(out);
}

}  // namespace quillmoss
