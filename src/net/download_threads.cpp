#include "net/download_threads.h"

#include "app/settings.h"
#include "net/download_file.h"
#include "net/download_open.h"
#include "net/external_open.h"

namespace quillmoss {

std::string downloadDirectory() {
    return settings.dldir.value_or("Downloads");
}

void downloadThread(std::unique_ptr<std::string> url) {
    std::string path;
    std::string contentType;
    downloadToFile(*url, downloadDirectory(), path, contentType);
}

void downloadAndOpenThread(std::unique_ptr<std::string> url) {
    std::string path;
    std::string contentType;
    if (downloadToFile(*url, downloadDirectory(), path, contentType) &&
        mayOpenDownload(path, contentType)) {
        openWithShell(path);
    }
}

}  // namespace quillmoss
