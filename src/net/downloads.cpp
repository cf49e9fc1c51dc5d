// Downloads: starting and counting the download threads, saving a resource
// through a locked temporary file, and the checks on names and on what may
// be opened afterwards.

#include "net/downloads.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "base/ascii.h"
#include "doc/document_types.h"
#include "net/external_open.h"
#include "net/failure_text.h"
#include "net/fetch.h"
#include "net/gemini.h"
#include "net/gemini_failure_text.h"
#include "net/gemini_limits.h"
#include "net/http_status.h"
#include "net/url.h"

namespace quillmoss {

std::atomic<int> runningDownloads{0};
std::atomic<bool> downloadsStopping{false};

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

bool stopDownloads(std::chrono::milliseconds patience) {
    downloadsStopping = true;
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (runningDownloads > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return runningDownloads == 0;
}

std::string downloadMessage(const std::string& url, bool saved, const std::string& path,
                            const DownloadFailure& failure) {
    if (saved) {
        return "Saved " + path;
    }
    if (failure.refused) {
        return "Download failed: " + failure.reason;
    }
    std::string name;
    urlFileName(url, name);
    return "Download failed: " + (name.empty() ? url : name) + " (" + failure.reason + ")";
}

namespace {

// Where a download's bytes go, and whether it was stopped for its size or
// for the answer's status.
struct DownloadSink {
    std::FILE* file;
    CURL* handle;
    bool statusChecked = false;
    bool refused = false;  // a failure status: nothing of the answer is written
    bool tooLarge = false;
};

// libcurl write callback with a DownloadSink as its data: returns 0 to abort
// the transfer when the answer's status is a failure, or when the file would
// pass maxDownloadBytes.
std::size_t writeFileChunk(char* data, std::size_t size, std::size_t count, void* sink) {
    auto& to = *static_cast<DownloadSink*>(sink);
    if (!to.statusChecked) {
        // The whole head has arrived before the first byte of the body.
        to.statusChecked = true;
        long code = 0;
        curl_easy_getinfo(to.handle, CURLINFO_RESPONSE_CODE, &code);
        to.refused = isFailureStatus(code);
    }
    if (to.refused) {
        return 0;
    }
    std::size_t n = size * count;
    long position = std::ftell(to.file);
    if (position >= 0 &&
        (position > maxDownloadBytes || n > std::size_t(maxDownloadBytes - position))) {
        to.tooLarge = true;
        return 0;
    }
    return position < 0 ? 0 : std::fwrite(data, 1, n, to.file);
}

// libcurl progress callback: a nonzero answer aborts the transfer.
int stopWhenQuitting(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return downloadsStopping ? 1 : 0;
}

bool keepDownloading() {
    return !downloadsStopping;
}

// The reason of a download stopped for its size.
std::string tooLargeReason() {
    return "over " + groupedNumber(std::uint64_t(maxDownloadBytes)) + " bytes";
}

// A Gemini request for url whose 2x body goes into file. The answer is held
// in memory up to maxDownloadBytes first: the client hands over whole
// bodies. The content type is the answer's meta (text/gemini when empty).
bool transferGemini(const std::string& url, std::FILE* file, std::string& contentType,
                    DownloadFailure& failure) {
    GeminiResponse response =
        fetchGemini(url, keepDownloading, geminiTransferLimits(std::size_t(maxDownloadBytes)));
    if (response.failure == GeminiFailure::bodyTooLarge) {
        failure.reason = tooLargeReason();
        return false;
    }
    if (response.failure != GeminiFailure::none) {
        failure.reason = geminiFailureReason(response);
        return false;
    }
    if (geminiStatusKind(response.status) != GeminiStatusKind::success) {
        failure = {geminiStatusText(response), true};
        return false;
    }
    if (std::fwrite(response.body.data(), 1, response.body.size(), file) != response.body.size()) {
        failure.reason = "cannot write the file";
        return false;
    }
    contentType = response.meta.empty() ? "text/gemini" : response.meta;
    return true;
}

// Runs the transfer into file; true when it completed with a status that is
// no failure, else failure says why. The content type is read only from a
// completed transfer.
bool transfer(const std::string& url, std::FILE* file, std::string& contentType,
              DownloadFailure& failure) {
    if (std::string scheme; urlScheme(url, scheme) && scheme == "gemini") {
        return transferGemini(url, file, contentType, failure);
    }
    EasyHandle handle = openPageTransfer(url);
    if (!handle) {
        failure.reason = "cannot start a transfer";
        return false;
    }
    CURL* h = handle.get();
    // Downloads run on threads of their own: libcurl must not use signals.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, stopWhenQuitting);
    StatusLine status;
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, readStatusLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &status);
    DownloadSink sink{file, h};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeFileChunk);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    CURLcode code = curl_easy_perform(h);
    long responseCode = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &responseCode);
    // An answer without a body never reaches the write callback.
    if (sink.refused || (code == CURLE_OK && isFailureStatus(responseCode))) {
        failure = {httpStatusText(responseCode, status.reason), true};
        return false;
    }
    if (code != CURLE_OK) {
        if (sink.tooLarge) {
            failure.reason = tooLargeReason();
        } else if (code == CURLE_WRITE_ERROR) {
            failure.reason = "cannot write the file";
        } else {
            failure.reason = transferFailureReason(code);
        }
        return false;
    }
    char* type = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        contentType = type;
    }
    return true;
}

// No download counts further for a free name.
constexpr int maxNameNumber = 9999;

// Moves from to to unless to exists, which gives EEXIST; one step, so two
// downloads can never both take one name. Returns 0, or an errno value.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return errno;
    }
    // A file system without that kind of rename (NFS) still refuses a link
    // to a taken name.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

// Gives the finished temporary file the first free name of numberedFileName
// in directory, and sets finalPath to it. Returns 0, or an errno value.
int takeFreeName(const std::string& temporary, const std::string& directory, std::string_view name,
                 std::string& finalPath) {
    for (int n = 0; n <= maxNameNumber; ++n) {
        std::string candidate = directory + "/" + numberedFileName(name, n);
        int error = moveWithoutReplacing(temporary, candidate);
        if (error == 0) {
            finalPath = std::move(candidate);
            return 0;
        }
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

}  // namespace

std::string numberedFileName(std::string_view name, int n) {
    if (n == 0) {
        return std::string(name);
    }
    std::size_t cut = name.rfind('.');
    if (cut == std::string_view::npos || cut == 0) {
        cut = name.size();
    } else if (std::size_t tar = name.rfind('.', cut - 1);
               tar != std::string_view::npos && tar > 0 &&
               equalsFolded(name.substr(tar, cut - tar), ".tar")) {
        cut = tar;
    }
    return std::string(name.substr(0, cut)) + " (" + std::to_string(n) + ")" +
           std::string(name.substr(cut));
}

bool downloadToFile(const std::string& url, const std::string& directory, std::string& path,
                    std::string& contentType, DownloadFailure* failure) {
    // Every failure says why, and nothing else writes the reason.
    DownloadFailure unused;
    DownloadFailure& why = failure ? *failure : unused;
    std::string name;
    urlFileName(url, name);
    if (!isPlainFileName(name)) {
        why.reason = name.empty() ? "no file name" : "not a plain file name";
        return false;
    }

    std::error_code error;
    if (!std::filesystem::exists(directory, error)) {
        std::filesystem::create_directory(directory, error);
        if (error) {
            why.reason = "cannot create " + directory;
            return false;
        }
    }
    std::string temporaryPath;
    std::FILE* file = createTemporaryFile(directory, temporaryPath);
    if (!file) {
        why.reason = "cannot write in " + directory;
        return false;
    }
    bool ok = transfer(url, file, contentType, why);
    // The last buffered bytes reach the disk only on closing: a failed close
    // is a failed download.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        why.reason = "cannot write the file";
    }
    std::string finalPath;
    if (ok && takeFreeName(temporaryPath, directory, name, finalPath) != 0) {
        ok = false;
        why.reason = "cannot save " + directory + "/" + name;
    }
    if (!ok) {
        std::filesystem::remove(temporaryPath, error);
        return false;
    }
    path = std::move(finalPath);
    return true;
}

bool isPlainFileName(std::string_view name) {
    // A leading dot would hide the file, and with the download directory at
    // the home folder a link could replace a shell's start-up file.
    if (name.empty() || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

namespace {

constexpr std::array<std::string_view, 9> programTypes = {
    "application/vnd.microsoft.portable-executable",
    "application/octet-stream",
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-pie-executable",
    "application/x-shellscript",
    "application/x-sh",
    "application/x-desktop",
    "application/vnd.appimage",
};

constexpr std::array<std::string_view, 6> programEndings = {
    ".exe", ".msi", ".desktop", ".sh", ".appimage", ".run",
};

// The file name's ending from its last dot; none when the name starts with
// that dot. The name is what follows the last "/" (rfind's npos + 1 is 0).
std::string_view ending(std::string_view path) {
    std::string_view name = path.substr(path.rfind('/') + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::ranges::any_of(
        list, [value](std::string_view entry) { return equalsFolded(entry, value); });
}

}  // namespace

bool mayOpenDownload(const std::string& path, const std::string& contentType) {
    // Without its parameters and in any case: a server must not slip a
    // program past the check by adding "; charset=binary" or writing the
    // type in capitals.
    std::string_view type = bareMediaType(contentType);
    return !type.empty() && !listed(programTypes, type) && !listed(programEndings, ending(path));
}

namespace {

constexpr std::string_view temporaryPrefix = ".quillmoss-";
constexpr std::string_view temporarySuffix = ".part";
constexpr std::string_view temporaryLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t temporaryRandomLength = 6;

// Six random letters and digits, from a generator of each thread's own.
std::string randomLetters() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, temporaryLetters.size() - 1);
    std::string letters;
    for (std::size_t i = 0; i < temporaryRandomLength; ++i) {
        letters += temporaryLetters[pick(generator)];
    }
    return letters;
}

}  // namespace

std::FILE* createTemporaryFile(const std::string& directory, std::string& path) {
    for (;;) {
        std::string candidate = directory + "/" + std::string(temporaryPrefix) + randomLetters() +
                                std::string(temporarySuffix);
        // Read and write for everyone the umask allows, never executable
        // (which is why this is not mkstemp, whose files only their owner
        // may read). Not inherited by the programs the browser starts.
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

constexpr std::time_t staleSeconds = std::time_t{24} * 60 * 60;

// Exactly the names createTemporaryFile makes.
bool isTemporaryName(std::string_view name) {
    if (name.size() != temporaryPrefix.size() + temporaryRandomLength + temporarySuffix.size() ||
        !name.starts_with(temporaryPrefix) || !name.ends_with(temporarySuffix)) {
        return false;
    }
    return name.substr(temporaryPrefix.size(), temporaryRandomLength)
               .find_first_not_of(temporaryLetters) == std::string_view::npos;
}

void removeIfStale(int directory, const char* name, std::time_t now) {
    int fd = ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    // Removed only while locked, and only if the name still leads to the
    // file that was checked.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        now - opened.st_mtime > staleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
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
