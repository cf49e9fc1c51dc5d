// Downloads into a temporary file that replaces the target in one rename.

#include "cli/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace quillmoss {

namespace {

// The mode the finished file gets: that of the file it replaces, so
// replacing keeps its permissions, or what a newly created file would get.
mode_t modeFor(const std::string& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        return existing.st_mode & 07777;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int openReplacement(const std::string& target, ReplacementFile& file) {
    std::filesystem::path path(target);
    std::string pattern =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return errno;
    }
    file.target = target;
    file.temporary = std::move(pattern);
    file.stream = ::fchmod(fd, modeFor(target)) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file.stream) {
        int error = errno;
        ::close(fd);
        ::unlink(file.temporary.c_str());
        return error;
    }
    return 0;
}

int commitReplacement(ReplacementFile& file) {
    int error = 0;
    if (std::fclose(file.stream) != 0) {
        error = errno;
    }
    file.stream = nullptr;
    if (error == 0 && std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(file.temporary.c_str());
    }
    return error;
}

void discardReplacement(ReplacementFile& file) {
    std::fclose(file.stream);
    file.stream = nullptr;
    ::unlink(file.temporary.c_str());
}

}  // namespace quillmoss
