// The fetch tool's arguments: cli -r URL | cli -o URL | cli -d URL FILE.
// Anything else does nothing; the exit status is always 0.

#include <curl/curl.h>

#include <csignal>
#include <string_view>

#include "cli/transfer.h"

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) the write fails instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    curl_global_init(CURL_GLOBAL_ALL);
    std::string_view option = argc >= 2 ? argv[1] : "";
    if (argc == 3 && option == "-r") {
        quillmoss::printSummary(argv[2]);
    } else if (argc == 3 && option == "-o") {
        quillmoss::printBody(argv[2]);
    } else if (argc == 4 && option == "-d") {
        quillmoss::saveBody(argv[2], argv[3]);
    }
    curl_global_cleanup();
    return 0;
}
