#pragma once

#include <cstddef>

namespace quillmoss {

// libcurl write callback with a FILE* as its data.
std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file);

}  // namespace quillmoss
