#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace quillmoss {

// A download thread body; it owns the address it is given.
using DownloadJob = void (*)(std::unique_ptr<std::string> url);

// How many download threads are running. Nothing waits for them; the
// program's exit reads this to know whether it may tear down what they use.
extern std::atomic<int> runningDownloads;

// Starts job on a detached thread with a copy of url, counted in
// runningDownloads until the job has ended. Returns at once; when no thread
// can be started, nothing happens.
void startDownloadJob(DownloadJob job, const std::string& url);

}  // namespace quillmoss
