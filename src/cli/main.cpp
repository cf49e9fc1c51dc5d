// The fetch tool: cli -r URL | cli -o URL | cli -d URL FILE, --help and
// --version. Exit status 0 when the transfer worked, 1 when it or the file
// failed, 2 for wrong use; every failure is one line on standard error.

#include <curl/curl.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "cli/gemini_transfer.h"
#include "cli/output.h"
#include "cli/transfer.h"
#include "net/url_handle.h"

namespace {

using quillmoss::CliInvocation;
using quillmoss::CliMode;

// Runs the transfer of invocation; the failure message, or empty.
std::string runTransfer(const CliInvocation& invocation) {
    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
        return "cannot start libcurl";
    }
    const std::string& url = invocation.url;
    bool gemini = quillmoss::hasGeminiScheme(url);
    std::string failure;
    if (invocation.mode == CliMode::Summary) {
        failure = gemini ? quillmoss::printGeminiSummary(url) : quillmoss::printSummary(url);
    } else if (invocation.mode == CliMode::Body) {
        failure = gemini ? quillmoss::printGeminiBody(url) : quillmoss::printBody(url);
    } else {
        failure = gemini ? quillmoss::saveGeminiBody(url, invocation.file)
                         : quillmoss::saveBody(url, invocation.file);
    }
    curl_global_cleanup();
    return failure;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) the write fails instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    CliInvocation invocation = quillmoss::parseCommandLine(argc, argv);
    std::string failure;
    switch (invocation.mode) {
        case CliMode::WrongUse:
            std::fputs(quillmoss::cliUsage, stderr);
            return 2;
        case CliMode::Help:
            failure = quillmoss::writeStandardOutput(quillmoss::cliHelp);
            break;
        case CliMode::Version:
            failure = quillmoss::writeStandardOutput("quillmoss-fetch " QUILLMOSS_VERSION "\n");
            break;
        default:
            failure = runTransfer(invocation);
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "cli: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
