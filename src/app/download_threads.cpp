// The download commands' threads: net saves, the message row tells.

#include "app/download_threads.h"

#include "app/message_row.h"
#include "app/settings.h"
#include "net/downloads.h"
#include "net/external_open.h"

namespace quillmoss {

std::string downloadDirectory() {
    return settings.dldir.value_or("Downloads");
}

namespace {

// Saves url into the download directory and hands the message row how it
// went; true with path and contentType set when it was saved. A quitting
// browser has no message row any more.
bool saveAndTell(const std::string& url, std::string& path, std::string& contentType) {
    DownloadFailure failure;
    bool saved = downloadToFile(url, downloadDirectory(), path, contentType, &failure);
    if (!downloadsStopping) {
        postMessageFromThread(downloadMessage(url, saved, path, failure));
    }
    return saved;
}

}  // namespace

void downloadThread(std::unique_ptr<std::string> url) {
    std::string path;
    std::string contentType;
    saveAndTell(*url, path, contentType);
}

void downloadAndOpenThread(std::unique_ptr<std::string> url) {
    std::string path;
    std::string contentType;
    if (saveAndTell(*url, path, contentType) && mayOpenDownload(path, contentType)) {
        openWithShell(path);
    }
}

}  // namespace quillmoss
