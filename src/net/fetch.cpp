// Page fetches: the HEAD-then-GET of http and https, the single GET of
// Gopher, and the checks that keep a page to a known type and size.

#include "net/fetch.h"

#include "doc/document_types.h"
#include "net/url.h"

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

PageBody::PageBody(std::size_t limit) : limit(limit) {
    bytes.reserve(limit);
}

std::size_t appendBodyChunk(char* data, std::size_t size, std::size_t count, void* body) {
    auto& page = *static_cast<PageBody*>(body);
    std::size_t n = size * count;
    if (n > page.limit - page.bytes.size()) {
        return 0;
    }
    page.bytes.append(data, n);
    return n;
}

bool isKnownDocument(std::string_view url, std::string_view contentType) {
    for (const DocumentType& type : knownDocumentTypes) {
        if (contentType.starts_with(type.contentType)) {
            return true;
        }
    }
    for (const DocumentType& type : knownDocumentTypes) {
        if (url.ends_with(type.ending)) {
            return true;
        }
    }
    return false;
}

namespace {

// Whether the head of the last answer on a transfer arrived whole. libcurl
// takes a connection that closes in the middle of the header lines for the
// end of an answer without a body, and reports success.
struct ResponseHead {
    bool complete = false;
};

// libcurl header callback with a ResponseHead as its data.
std::size_t readHeadLine(char* data, std::size_t size, std::size_t count, void* head) {
    auto& h = *static_cast<ResponseHead*>(head);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        h.complete = false;  // an interim answer's head came before this one
    } else if (line == "\r\n" || line == "\n") {
        h.complete = true;
    }
    return line.size();
}

// A page transfer of url whose header lines go to head.
EasyHandle openHeadedTransfer(const std::string& url, ResponseHead& head) {
    EasyHandle handle = openPageTransfer(url);
    if (handle) {
        curl_easy_setopt(handle.get(), CURLOPT_HEADERFUNCTION, readHeadLine);
        curl_easy_setopt(handle.get(), CURLOPT_HEADERDATA, &head);
    }
    return handle;
}

// Copies the status, the announced length (0 when none), the content type
// and, for a 3xx answer, the redirect target of the last transfer on handle
// into out. False, with out untouched, when there is no status to read.
bool readResponseInfo(CURL* handle, FetchResult& out) {
    long code = 0;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) {
        return false;
    }
    out.responseCode = code;
    curl_off_t length = 0;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        out.contentLength = length < 1 ? 0 : std::uint64_t(length);
    }
    char* type = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        out.contentType = type;
    }
    if (code < 300 || code > 399) {
        return true;
    }
    char* location = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        out.location = location;
    }
    return true;
}

}  // namespace

bool fetchHttp(const std::string& url, FetchResult& out) {
    out = {};
    ResponseHead head;
    {
        EasyHandle handle = openHeadedTransfer(url, head);
        if (!handle) {
            return false;
        }
        CURL* h = handle.get();
        // A failed HEAD is no refusal by itself: the address's ending may
        // still name a known type, and the GET then runs with the full limit.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        if (curl_easy_perform(h) == CURLE_OK && head.complete) {
            readResponseInfo(h, out);
        }
    }
    if (!isKnownDocument(url, out.contentType)) {
        return false;
    }
    if (out.contentLength > maxPageBytes) {
        return false;
    }
    PageBody body(out.contentLength == 0 ? maxPageBytes : std::size_t(out.contentLength));

    // The GET gets a handle of its own: libcurl 7.88 keeps a pointer into the
    // previous transfer's freed header list and unfolds a folded first header
    // line of the next answer into it.
    EasyHandle handle = openHeadedTransfer(url, head);
    if (!handle) {
        return false;
    }
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBodyChunk);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    head.complete = false;
    if (curl_easy_perform(h) != CURLE_OK || !head.complete) {
        return false;
    }
    out = {};
    bool ok = readResponseInfo(h, out);
    if (out.contentLength == 0) {
        out.contentLength = body.bytes.size();
    }
    out.body = std::move(body.bytes);
    return ok;
}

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
