#include "net/download_jobs.h"

#include <system_error>
#include <thread>

namespace quillmoss {

std::atomic<int> runningDownloads{0};

void startDownloadJob(DownloadJob job, const std::string& url) {
    auto copy = std::make_unique<std::string>(url);
    // Counted before the thread exists, so that an exit right after the
    // start already sees it.
    ++runningDownloads;
    try {
        std::thread([job, copy = std::move(copy)]() mutable {
            job(std::move(copy));
            --runningDownloads;
        }).detach();
    } catch (const std::system_error&) {
        --runningDownloads;
    }
}

}  // namespace quillmoss
