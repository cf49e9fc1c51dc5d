#pragma once

// Downloads: running and counting their threads, saving a resource into a
// directory through a temporary file, and what may be opened after. The
// threads of ":dl" and ":dlopen" are the window's (app/download_threads.h).

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace quillmoss {

// No download writes more.
inline constexpr long maxDownloadBytes = 50'000'000;

// A download thread body; it owns the address it is given.
using DownloadJob = void (*)(std::unique_ptr<std::string> url);

// How many download threads are running. Only the program's exit waits for
// them (stopDownloads), and reads this to know whether it may tear down what
// they use.
extern std::atomic<int> runningDownloads;

// Starts job on a detached thread with a copy of url, counted in
// runningDownloads until the job has ended. Returns at once; when no thread
// can be started, nothing happens.
void startDownloadJob(DownloadJob job, const std::string& url);

// Raised when the browser quits: every running download gives up at its
// next check (at least once a second) and removes its temporary file.
extern std::atomic<bool> downloadsStopping;

// Raises downloadsStopping and waits up to patience for the running
// downloads to end. True when none runs any more.
bool stopDownloads(std::chrono::milliseconds patience);

// Why a download saved nothing.
struct DownloadFailure {
    // A few words ("timed out", "no file name"), or the status of a server
    // that answered with a failure ("404 Not Found", "51 Not found").
    std::string reason;
    bool refused = false;  // reason is the server's status
};

// Saves the resource at url (http, https, gopher, gophers or gemini; no
// redirects) as directory/NAME, NAME being the address's last path segment,
// which must be a plain file name. The directory is created when missing
// (one level). The body goes to a temporary file beside it, which takes the
// first free name of NAME, "NAME (1)", "NAME (2)" ... (see
// numberedFileName) only once the whole transfer has succeeded: an existing
// file is never replaced. Only a 2xx HTTP answer and a 2x Gemini answer are
// saved; nothing of another one is written. True with path set to the saved
// file and contentType to the server's Content-Type (unchanged when it sent
// none). False, leaving no file behind, on any failure: no usable name, a
// failure status, a transfer error (the transfer gives up after
// transferLimits, or when downloadsStopping is raised) or a body over
// maxDownloadBytes; *failure (when given) then says which.
bool downloadToFile(const std::string& url, const std::string& directory, std::string& path,
                    std::string& contentType, DownloadFailure* failure = nullptr);

// The message a finished download hands the message row: "Saved PATH";
// "Download failed: STATUS" for a server that answered with a failure
// status ("Download failed: 404 Not Found"); else "Download failed: NAME
// (REASON)" with NAME the address's file name (the whole address when it
// has none).
std::string downloadMessage(const std::string& url, bool saved, const std::string& path,
                            const DownloadFailure& failure);

// Whether a finished ":dlopen" download may go to the desktop's opener.
// Never without a content type, and never a program: the Windows and Linux
// program types (the media type itself, in any letter case and with any
// parameters) and the endings .exe, .msi, .desktop, .sh, .appimage and .run
// in any letter case. The ending is the file name from its last "." on,
// unless that dot starts the name.
bool mayOpenDownload(const std::string& path, const std::string& contentType);

// True when name can be saved as one file inside the download directory on
// any system: not empty, not starting with "." (so neither "." nor ".." nor a
// hidden file such as ".bashrc"), and free of path separators,
// drive colons, control bytes and the other characters a Windows file name
// cannot hold (* ? " < > |).
bool isPlainFileName(std::string_view name);

// The n-th name a download of name tries when name is taken: name itself
// for 0, else " (n)" before its ending, "notes (1).txt". The ending is the
// name from its last dot on, with a ".tar" before it ("archive
// (1).tar.gz"); a name without one gets the number at its end.
std::string numberedFileName(std::string_view name, int n);

// Creates and opens for writing a new file ".quillmoss-XXXXXX.part" in
// directory, XXXXXX being six random letters and digits: a name no
// download can have, since a download's name never starts with a dot. The
// file is created exclusively, so an existing file, another download's
// included, is never reused. Returns the open file and sets path, or
// returns null when no file can be created there. The file is locked
// (flock) until it is closed.
std::FILE* createTemporaryFile(const std::string& directory, std::string& path);

// Removes the temporary files a killed browser left in directory: regular
// files named as createTemporaryFile names them, not written for over a day,
// whose lock no running download holds. No other file is ever touched.
void removeStaleTemporaryFiles(const std::string& directory);

}  // namespace quillmoss
