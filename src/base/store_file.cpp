#include "base/store_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace quillmoss {

namespace fs = std::filesystem;

namespace {

// A process that holds a lock longer than this is taken to hang: a window
// must not freeze behind it. Every holder only reads and writes one file.
constexpr std::chrono::seconds lockPatience{10};

// As many links in a row as the kernel follows.
constexpr int maxLinkHops = 40;

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Closes now, for the error a late write reports there.
    bool close() {
        int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }
};

std::string errorText(int error) {
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = char(text[0] - 'A' + 'a');
    }
    return text;
}

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t mebibyte = std::size_t(1) << 20;
    if (bytes >= mebibyte && bytes % mebibyte == 0) {
        return std::to_string(bytes / mebibyte) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

StoreRead unread(std::string reason) {
    StoreRead read;
    read.reason = std::move(reason);
    return read;
}

// What the open file fd holds when it is a regular file of at most limit
// bytes; the check is on the descriptor, so nothing can be swapped in
// between the check and the read.
StoreRead readDescriptor(int fd, std::size_t limit) {
    // One byte past the limit is read to see whether the file grew.
    limit = std::min(limit, std::numeric_limits<std::size_t>::max() - 1);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return unread(errorText(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return unread("a folder");
    }
    if (!S_ISREG(status.st_mode)) {
        return unread("not a regular file");
    }
    std::string tooLarge = "over " + sizeText(limit);
    if (status.st_size < 0 || std::uint64_t(status.st_size) > limit) {
        return unread(tooLarge);
    }
    StoreRead read;
    std::string& bytes = read.content;
    try {
        bytes.resize(std::size_t(status.st_size));
        std::size_t have = 0;
        for (;;) {
            if (have == bytes.size()) {
                if (bytes.size() > limit) {
                    return unread(tooLarge);
                }
                bytes.resize(std::min(limit + 1, bytes.size() + 65536));
            }
            ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return unread(errorText(errno));
            }
            if (n == 0) {
                break;
            }
            have += std::size_t(n);
        }
        if (have > limit) {
            return unread(tooLarge);
        }
        bytes.resize(have);
    } catch (const std::bad_alloc&) {
        return unread(errorText(ENOMEM));
    } catch (const std::length_error&) {
        return unread(errorText(ENOMEM));
    }
    read.ok = true;
    return read;
}

// Where a write to a path goes: the end of its chain of links, in its
// folder's real place, so that every name of the file takes the same lock.
struct Target {
    fs::path path;
    bool linked = false;
    std::string reason;  // why there is none
};

Target resolveTarget(const std::string& path) {
    Target target;
    target.path = path;
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (::lstat(target.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            break;
        }
        std::error_code error;
        fs::path to = fs::read_symlink(target.path, error);
        if (hops == maxLinkHops || error) {
            target.reason = errorText(error ? error.value() : ELOOP);
            return target;
        }
        target.path = to.is_absolute() ? to : target.path.parent_path() / to;
        target.linked = true;
    }
    fs::path folder = target.path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (!target.linked) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            target.reason = errorText(error.value());
            return target;
        }
    }
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) {
        int error = errno;
        if (target.linked && error == ENOENT) {
            std::error_code ignored;
            fs::path shown = fs::weakly_canonical(folder, ignored);
            target.reason =
                "links into a missing folder " + (shown.empty() ? folder : shown).string();
        } else {
            target.reason = errorText(error);
        }
        return target;
    }
    target.path = fs::path(real) / target.path.filename();
    ::free(real);
    return target;
}

// Waits for the lock on fd, for lockPatience at most. False with errno set
// when it was not taken.
bool takeLock(int fd) {
    auto deadline = std::chrono::steady_clock::now() + lockPatience;
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

// False with errno set when not every byte was written.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts content in place of the file at target by a rename; 0, or the
// error of the step that failed.
int replaceFile(const fs::path& target, const std::string& content) {
    std::string temporary = target.string() + ".XXXXXX";
    Descriptor out{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (out.fd < 0) {
        return errno;
    }
    // The file keeps its permissions; a new one is the owner's only.
    struct stat old {};
    bool written =
        (::stat(target.c_str(), &old) != 0 || ::fchmod(out.fd, old.st_mode & 07777) == 0) &&
        writeAll(out.fd, content) && ::fsync(out.fd) == 0;
    int error = errno;
    if (!out.close() && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(target.parent_path());
    return 0;
}

}  // namespace

StoreRead readStoreFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            StoreRead none;
            none.ok = true;
            return none;
        }
        return unread(errorText(errno));
    }
    return readDescriptor(file.fd, limit);
}

StoreUpdate updateStoreFile(const std::string& path, std::size_t limit, const StoreChange& change) {
    if (path.empty()) {
        return {StoreUpdateOutcome::cannotWrite, "no file name"};
    }
    Target target = resolveTarget(path);
    if (!target.reason.empty()) {
        return {StoreUpdateOutcome::cannotWrite, target.reason};
    }
    auto cannotWrite = [&target](int error) {
        std::string reason =
            error == EWOULDBLOCK ? "another process holds its lock" : errorText(error);
        if (target.linked) {
            reason = "links to " + target.path.string() + ": " + reason;
        }
        return StoreUpdate{StoreUpdateOutcome::cannotWrite, reason};
    };
    // A file the user made read-only stays as it is.
    if (::access(target.path.c_str(), W_OK) != 0 && errno != ENOENT) {
        return cannotWrite(errno);
    }
    // The lock file stays: removing it would let two processes lock two files.
    Descriptor lock{::open((target.path.string() + ".lock").c_str(),
                           O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600)};
    if (lock.fd < 0 || !takeLock(lock.fd)) {
        return cannotWrite(errno);
    }
    StoreRead current = readStoreFile(target.path.string(), limit);
    if (!current.ok) {
        return {StoreUpdateOutcome::cannotRead, current.reason};
    }
    std::optional<std::string> next = change(current.content);
    if (!next || *next == current.content) {
        return {StoreUpdateOutcome::unchanged, ""};
    }
    if (next->size() > limit) {
        return {StoreUpdateOutcome::cannotWrite, "it would pass " + sizeText(limit)};
    }
    if (int error = replaceFile(target.path, *next); error != 0) {
        return cannotWrite(error);
    }
    return {StoreUpdateOutcome::changed, ""};
}

}  // namespace quillmoss
