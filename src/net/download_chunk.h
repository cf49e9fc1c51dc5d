#pragma once

#include <cstddef>

namespace quillmoss {

// No download writes more.
inline constexpr long maxDownloadBytes = 50'000'000;

// libcurl write callback with the open download file (a FILE*) as its data:
// writes the chunk and returns the bytes written, or returns 0 to abort the
// transfer when the file would pass maxDownloadBytes.
std::size_t writeFileChunk(char* data, std::size_t size, std::size_t count, void* file);

}  // namespace quillmoss
