// Reading a named local file whole, refusing anything but a regular file
// within the caller's limit.

#include "base/local_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>

namespace quillmoss {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

std::optional<std::string> fail(LocalFileError reason, LocalFileError* error) {
    if (error) {
        *error = reason;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readLocalFile(const std::string& path, std::size_t limit,
                                         LocalFileError* error) {
    if (error) {
        *error = LocalFileError::none;
    }
    // One byte past the limit is read to see whether the file grew; no file
    // can hold the largest size anyway.
    limit = std::min(limit, std::numeric_limits<std::size_t>::max() - 1);
    // Non-blocking, so that opening a FIFO with no writer returns at once;
    // the type is checked on the descriptor, so nothing can be swapped in
    // between the check and the read.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        return fail(LocalFileError::missing, error);
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        return fail(LocalFileError::unreadable, error);
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(LocalFileError::notRegular, error);
    }
    if (status.st_size < 0 || std::uint64_t(status.st_size) > limit) {
        return fail(LocalFileError::tooLarge, error);
    }
    std::string bytes;
    try {
        bytes.resize(std::size_t(status.st_size));
        std::size_t have = 0;
        for (;;) {
            if (have == bytes.size()) {
                // Room for one more byte shows whether the file grew.
                if (bytes.size() > limit) {
                    return fail(LocalFileError::tooLarge, error);
                }
                bytes.resize(std::min(limit + 1, bytes.size() + 65536));
            }
            ssize_t n = ::read(file.fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return fail(LocalFileError::unreadable, error);
            }
            if (n == 0) {
                break;
            }
            have += std::size_t(n);
        }
        if (have > limit) {
            return fail(LocalFileError::tooLarge, error);
        }
        bytes.resize(have);
    } catch (const std::bad_alloc&) {
        return fail(LocalFileError::unreadable, error);
    } catch (const std::length_error&) {
        return fail(LocalFileError::unreadable, error);
    }
    return bytes;
}

}  // namespace quillmoss
