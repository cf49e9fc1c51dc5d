#include "net/gopher_fetch.h"

#include <string_view>

#include "net/http_fetch.h"
#include "net/known_document.h"
#include "net/page_body.h"
#include "net/page_transfer.h"
#include "net/url.h"

namespace quillmoss {

std::string_view gopherContentType(std::string_view url, std::string_view path) {
    if (path == "/") {
        return "text/gopher";  // the server's root menu
    }
    if (path.size() < 3 || path[0] != '/' || path[2] != '/') {
        return {};
    }
    switch (path[1]) {
        case '1':
            return "text/gopher";
        case '0':
            if (url.ends_with(".md")) {
                return "text/markdown";
            }
            if (url.ends_with(".gmi")) {
                return "text/gemini";
            }
            return "text/plain";
        default:
            return {};
    }
}

bool fetchGopher(const std::string& url, FetchResult& out) {
    std::string path;
    urlPath(url, path);
    constexpr std::string_view webLink = "/hURL:";
    if (path.starts_with(webLink)) {
        return fetchHttp(path.substr(webLink.size()), out);
    }
    std::string_view contentType = gopherContentType(url, path);
    if (!isKnownDocument(url, contentType)) {
        return false;
    }
    EasyHandle handle = openPageTransfer(url);
    if (!handle) {
        return false;
    }
    CURL* h = handle.get();
    PageBody body(maxPageBytes);
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBodyChunk);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(h) != CURLE_OK) {
        return false;
    }
    out = {};
    out.contentType = contentType;
    out.contentLength = body.bytes.size();
    out.body = std::move(body.bytes);
    return true;
}

}  // namespace quillmoss
