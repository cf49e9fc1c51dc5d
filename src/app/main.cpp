#include <curl/curl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/main_loop.h"
#include "app/shell.h"
#include "nav/page_loading.h"
#include "net/downloads.h"
#include "net/url.h"

int main(int argc, char** argv) {
    using namespace quillmoss;
    // Temporary download names are drawn from rand.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // A file-size limit (ulimit -f) must fail a download's write, not end
    // the browser.
    std::signal(SIGXFSZ, SIG_IGN);
    curl_global_init(CURL_GLOBAL_ALL);
    if (argc >= 1) {
        programPath = argv[0];
    }
    // Only exactly one argument names a start page, an address or a file; it
    // is stored before the window exists and laid out by the first frame.
    if (argc == 2 && argv[1][0] != '\0') {
        std::string start = argv[1];
        if (isSupportedUrl(start)) {
            navigate(start);
        } else {
            openFile(start);
        }
    }
    runMainLoop();
    // Downloads still running end with the process. libcurl's global state,
    // the settings and the standard streams they may use must not be torn
    // down under them first, so the process ends without cleaning up; their
    // temporary files stay behind.
    if (runningDownloads > 0) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    curl_global_cleanup();
    return 0;
}
