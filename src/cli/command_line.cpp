// The command line of `cli`: three transfer modes, --help and --version.

#include "cli/command_line.h"

#include <string_view>

namespace quillmoss {

const char cliUsage[] = "cli: usage: cli -r URL | -o URL | -d URL FILE\n";

const char cliHelp[] =
    "usage: cli -r URL | -o URL | -d URL FILE\n"
    "Fetches one http, https, gopher, gophers or gemini address with a single\n"
    "request.\n"
    "\n"
    "  -r URL       print a summary of the response on standard output: the URL,\n"
    "               the response code, content type, content length and, for a\n"
    "               redirect, the location it points to\n"
    "  -o URL       write the body to standard output\n"
    "  -d URL FILE  save the body to FILE, with a progress meter on standard error\n"
    "               (none for gemini); FILE is replaced only once the whole body\n"
    "               of a 2xx (gemini: 2x) answer has arrived\n"
    "  --help       print this text\n"
    "  --version    print the version\n"
    "\n"
    "Redirects are not followed. A connection must open within 15 s, a gemini\n"
    "answer's header must have come within 30 s, and a transfer that receives\n"
    "less than a byte a second for 20 s is given up.\n"
    "\n"
    "For gemini://, -r shows the status as the response code, the meta of a 2x\n"
    "as the content type and the meta of a 3x as the location; -o and -d write\n"
    "only the body of a 2x and fail on any other status. A server's certificate\n"
    "is trusted the first time it is met and must stay the same afterwards: the\n"
    "browser's known hosts in $XDG_DATA_HOME/quillmoss/known_hosts keep it.\n"
    "\n"
    "Exit status: 0 when the transfer worked, whatever the response code (except\n"
    "with -d, and with gemini -o, above); 1 when the transfer or the file failed;\n"
    "2 for wrong use.\n";

CliInvocation parseCommandLine(int argc, const char* const* argv) {
    std::string_view option = argc >= 2 ? argv[1] : "";
    for (int i = 2; i < argc; ++i) {
        if (argv[i][0] == '-' || argv[i][0] == '\0') {
            return {};
        }
    }
    if (argc == 2 && option == "--help") {
        return {.mode = CliMode::Help};
    }
    if (argc == 2 && option == "--version") {
        return {.mode = CliMode::Version};
    }
    if (argc == 3 && option == "-r") {
        return {.mode = CliMode::Summary, .url = argv[2]};
    }
    if (argc == 3 && option == "-o") {
        return {.mode = CliMode::Body, .url = argv[2]};
    }
    if (argc == 4 && option == "-d") {
        return {.mode = CliMode::Save, .url = argv[2], .file = argv[3]};
    }
    return {};
}

}  // namespace quillmoss
