#pragma once

#include <chrono>

namespace quillmoss::test {

// Waits until no download thread runs any more (the counter the threads
// keep), up to the limit. False when some still run.
bool waitForDownloads(std::chrono::seconds limit = std::chrono::seconds(30));

}  // namespace quillmoss::test
