#include "cli/file_writer.h"

#include <cstdio>

namespace quillmoss {

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, 1, size * count, static_cast<std::FILE*>(file));
}

}  // namespace quillmoss
