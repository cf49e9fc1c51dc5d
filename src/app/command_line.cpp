#include "app/command_line.h"

#include <unistd.h>

#include <climits>
#include <string_view>

namespace quillmoss {

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    if (argc > 2) {
        line.action = CommandLine::Action::wrongUse;
        return line;
    }
    if (argc < 2) {
        return line;
    }
    std::string_view argument = argv[1];
    if (argument == "--help" || argument == "-h") {
        line.action = CommandLine::Action::help;
    } else if (argument == "--version") {
        line.action = CommandLine::Action::version;
    } else if (argument.starts_with('-') && argument != "-") {
        // A file whose name starts with '-' is given as ./-name.
        line.action = CommandLine::Action::wrongUse;
    } else {
        line.start = argument;
    }
    return line;
}

std::string usageText(const std::string& name) {
    return "usage: " + name +
           " [ADDRESS | FILE]\n"
           "A keyboard-driven browser for the web, Gopher and Gemini.\n"
           "Opens ADDRESS (http, https, gopher, gophers, gemini) or FILE (.html,\n"
           ".txt, .md, .gmi, .gopher) at start; the bundled start page lists the\n"
           "keys and the \":\" commands.\n"
           "Settings are read from ./config.txt when it exists, else from\n"
           "$XDG_CONFIG_HOME/quillmoss/config.txt (~/.config/quillmoss/config.txt).\n"
           "  --help     this text\n"
           "  --version  the version\n";
}

std::string ownProgramPath(const char* argv0) {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        return std::string(path, std::size_t(n));
    }
    return argv0 ? argv0 : "";
}

}  // namespace quillmoss
