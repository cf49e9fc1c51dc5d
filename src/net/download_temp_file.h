#pragma once

#include <cstdio>
#include <string>

namespace quillmoss {

// Creates and opens for writing a new file "tmp" followed by a number below
// 1,000,000 (from rand) in directory. The file is created exclusively, so
// an existing file, another download's included, is never reused; a taken
// number is simply drawn again. Returns the open file and sets path, or
// returns null when no file can be created there.
std::FILE* createTemporaryFile(const std::string& directory, std::string& path);

}  // namespace quillmoss
