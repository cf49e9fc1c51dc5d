#pragma once

#include <string>
#include <vector>

namespace quillmoss {

// Starts a program with exactly these arguments (argv[0] included), never
// through a shell, and returns at once: the child is reaped in the
// background when it ends, so none is left behind as a zombie. With
// searchPath the program name is looked up on PATH, otherwise it is a path
// used as given. False when the program could not be started.
bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   bool searchPath);

}  // namespace quillmoss
