#include "net/page_transfer.h"

namespace quillmoss {

EasyHandle openPageTransfer(const std::string& url) {
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return nullptr;
    }
    CURL* h = handle.get();
    if (curl_easy_setopt(h, CURLOPT_URL, url.c_str()) != CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) != CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,gopher,gophers") != CURLE_OK) {
        return nullptr;
    }
    return handle;
}

}  // namespace quillmoss
