#include "net/download_file.h"

#include <cstdio>
#include <filesystem>

#include "net/download_chunk.h"
#include "net/download_name.h"
#include "net/download_temp_file.h"
#include "net/page_transfer.h"
#include "net/url.h"

namespace quillmoss {

namespace {

// Runs the transfer into file; true when it completed. The content type is
// read only from a completed transfer.
bool transfer(const std::string& url, std::FILE* file, std::string& contentType) {
    EasyHandle handle = openPageTransfer(url);
    if (!handle) {
        return false;
    }
    CURL* h = handle.get();
    // Downloads run on threads of their own: libcurl must not use signals.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeFileChunk);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, file);
    if (curl_easy_perform(h) != CURLE_OK) {
        return false;
    }
    char* type = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        contentType = type;
    }
    return true;
}

}  // namespace

bool downloadToFile(const std::string& url, const std::string& directory, std::string& path,
                    std::string& contentType) {
    std::string name;
    urlFileName(url, name);
    if (!isPlainFileName(name)) {
        return false;
    }
    std::string finalPath = directory + "/" + name;

    std::error_code error;
    if (!std::filesystem::exists(directory, error)) {
        std::filesystem::create_directory(directory, error);
        if (error) {
            return false;
        }
    }
    std::string temporaryPath;
    std::FILE* file = createTemporaryFile(directory, temporaryPath);
    if (!file) {
        return false;
    }
    bool ok = transfer(url, file, contentType);
    // The last buffered bytes reach the disk only on closing: a failed close
    // is a failed download.
    ok = std::fclose(file) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temporaryPath, finalPath, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(temporaryPath, error);
        return false;
    }
    path = std::move(finalPath);
    return true;
}

}  // namespace quillmoss
