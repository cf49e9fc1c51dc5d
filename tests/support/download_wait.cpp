#include "support/download_wait.h"

#include <thread>

#include "net/downloads.h"

namespace quillmoss::test {

bool waitForDownloads(std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (runningDownloads > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace quillmoss::test
