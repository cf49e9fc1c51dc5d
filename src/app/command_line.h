#pragma once

// The browser's command line: at most one address or file to show at start,
// or --help and --version; and the program's own path for new windows.

#include <string>

namespace quillmoss {

struct CommandLine {
    enum class Action { run, help, version, wrongUse };
    Action action = Action::run;
    std::string start;  // the address or file to show first; empty for none
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The help text, with the name the program was started as.
std::string usageText(const std::string& name);

// The program's own file, for starting new windows however it was started
// (through PATH as a bare name included); argv[0] when the system cannot
// tell.
std::string ownProgramPath(const char* argv0);

}  // namespace quillmoss
