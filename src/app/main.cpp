#include <curl/curl.h>

#include <string>

#include "app/main_loop.h"
#include "app/shell.h"
#include "nav/page_loading.h"
#include "net/url.h"

int main(int argc, char** argv) {
    using namespace quillmoss;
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
    curl_global_cleanup();
    return 0;
}
