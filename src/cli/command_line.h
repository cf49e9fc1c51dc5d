#pragma once

// What the arguments of `cli` ask for, and the texts that describe its use.

#include <string>

namespace quillmoss {

enum class CliMode {
    Summary,  // -r URL
    Body,     // -o URL
    Save,     // -d URL FILE
    Help,     // --help
    Version,  // --version
    WrongUse,
};

struct CliInvocation {
    CliMode mode = CliMode::WrongUse;
    std::string url = {};
    std::string file = {};  // -d only
};

// The mode is fixed by the option and the number of arguments after it.
// An argument after the option that starts with '-' is taken for a second
// option, which is wrong use, and so is an empty one.
CliInvocation parseCommandLine(int argc, const char* const* argv);

// The one-line reminder printed on standard error for wrong use.
extern const char cliUsage[];

// The full description printed by --help.
extern const char cliHelp[];

}  // namespace quillmoss
