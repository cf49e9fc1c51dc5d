#include "net/download_temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>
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
        // Held until the file is closed: a browser that starts meanwhile
        // knows the file is still being written and leaves it alone.
        ::flock(fd, LOCK_EX | LOCK_NB);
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

namespace {

constexpr std::time_t staleSeconds = 24 * 60 * 60;

// "tmp" and one to six digits: the names createTemporaryFile makes.
bool isTemporaryName(std::string_view name) {
    if (!name.starts_with("tmp") || name.size() < 4 || name.size() > 9) {
        return false;
    }
    for (char c : name.substr(3)) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Removes one temporary file if it is a regular file, untouched for a day
// and no download holds its lock.
void removeIfStale(int directory, const char* name, std::time_t now) {
    int fd = ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        now - status.st_mtime > staleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlinkat(directory, name, 0);
    }
    ::close(fd);
}

}  // namespace

void removeStaleTemporaryFiles(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) {
        return;
    }
    std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (isTemporaryName(entry->d_name)) {
            removeIfStale(::dirfd(dir), entry->d_name, now);
        }
    }
    ::closedir(dir);
}

}  // namespace quillmoss
