#include "net/download_chunk.h"

#include <cstdio>

namespace quillmoss {

std::size_t writeFileChunk(char* data, std::size_t size, std::size_t count, void* file) {
    auto* out = static_cast<std::FILE*>(file);
    std::size_t n = size * count;
    long position = std::ftell(out);
    if (position < 0 || position > maxDownloadBytes ||
        n > std::size_t(maxDownloadBytes - position)) {
        return 0;
    }
    return std::fwrite(data, 1, n, out);
}

}  // namespace quillmoss
