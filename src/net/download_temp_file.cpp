#include "net/download_temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace quillmoss {

std::FILE* createTemporaryFile(const std::string& directory, std::string& path) {
    for (;;) {
        std::string candidate = directory + "/tmp" + std::to_string(std::rand() % 1'000'000);
        // Read and write for everyone the umask allows, never executable. Not
        // inherited by the programs the browser starts.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return nullptr;
        }
        std::FILE* file = ::fdopen(fd, "wb");
        if (!file) {
            ::close(fd);
            ::unlink(candidate.c_str());
            return nullptr;
        }
        path = std::move(candidate);
        return file;
    }
}

}  // namespace quillmoss
