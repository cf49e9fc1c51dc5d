#pragma once

#include <cstdio>
#include <string>

namespace quillmoss {

// Creates and opens for writing a new file "tmp" followed by a number below
// 1,000,000 (from rand) in directory. The file is created exclusively, so
// an existing file, another download's included, is never reused; a taken
// number is simply drawn again. Returns the open file and sets path, or
// returns null when no file can be created there. The file is locked (flock)
// until it is closed.
std::FILE* createTemporaryFile(const std::string& directory, std::string& path);

// Removes the temporary files a killed browser left in directory: "tmpN"
// files not written for over a day whose lock no running download holds.
void removeStaleTemporaryFiles(const std::string& directory);

}  // namespace quillmoss
