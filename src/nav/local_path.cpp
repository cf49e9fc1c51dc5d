#include "nav/local_path.h"

#include <curl/curl.h>

#include <cstdlib>

#include "base/ascii.h"
#include "net/url_handle.h"

namespace quillmoss {

namespace {

std::string fileUrlPath(const std::string& url) {
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    std::string host;
    if (getUrlPart(handle.get(), CURLUPART_HOST, host) && !host.empty() && host != "localhost") {
        return {};
    }
    std::string decoded;
    getUrlPart(handle.get(), CURLUPART_PATH, decoded, CURLU_URLDECODE);
    // A NUL cannot be part of a path: "%00" names no file.
    return decoded.find('\0') == std::string::npos ? decoded : std::string();
}

}  // namespace

bool isFileUrl(std::string_view text) {
    return startsWithFolded(text, "file:");
}

std::string localPath(const std::string& text) {
    if (isFileUrl(text)) {
        return fileUrlPath(text);
    }
    if (text == "~" || text.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (home && *home) {
            return std::string(home) + text.substr(1);
        }
    }
    return text;
}

}  // namespace quillmoss
