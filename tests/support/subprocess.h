#pragma once

#include <string>
#include <vector>

namespace quillmoss::test {

struct ProcessOutcome {
    bool started = false;
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out;    // everything written to standard output
    std::string err;    // and to standard error
};

// Runs a program (arguments[0] is its path) with no standard input, waits
// for it and collects what it wrote.
ProcessOutcome runProcess(const std::vector<std::string>& arguments);

}  // namespace quillmoss::test
