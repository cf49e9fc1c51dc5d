#include <curl/curl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/shell.h"
#include "net/downloads.h"

int main(int argc, char** argv) {
    using namespace quillmoss;
    // A file-size limit (ulimit -f) must fail a download's write, not end
    // the browser.
    std::signal(SIGXFSZ, SIG_IGN);
    CommandLine line = parseCommandLine(argc, argv);
    std::string name = argc >= 1 ? std::filesystem::path(argv[0]).filename().string() : "browser";
    switch (line.action) {
        case CommandLine::Action::help:
            std::fputs(usageText(name).c_str(), stdout);
            return 0;
        case CommandLine::Action::version:
            std::printf("%s %s\n", name.c_str(), QUILLMOSS_VERSION);
            return 0;
        case CommandLine::Action::wrongUse:
            std::fputs(usageText(name).c_str(), stderr);
            return 2;
        case CommandLine::Action::run:
            break;
    }
    curl_global_init(CURL_GLOBAL_ALL);
    programPath = ownProgramPath(argc >= 1 ? argv[0] : nullptr);
    bool ran = runMainLoop(line.start);
    // Running downloads stop and remove their temporary files. One that does
    // not end in time (stuck in a name lookup) ends with the process:
    // libcurl's global state, the settings and the standard streams it may
    // use must not be torn down under it first, so the process then ends
    // without cleaning up, and its temporary file stays behind.
    if (!stopDownloads(std::chrono::milliseconds(2000))) {
        std::fflush(nullptr);
        std::_Exit(ran ? 0 : 1);
    }
    curl_global_cleanup();
    return ran ? 0 : 1;
}
