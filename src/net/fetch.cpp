// Page fetches: the HEAD-then-GET of http and https, the single GET of
// Gopher, and the checks that keep a page to a known type and size.

#include "net/fetch.h"

#include <optional>

#include "doc/document_types.h"
#include "net/url.h"

namespace quillmoss {

FetchFailure failureOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return FetchFailure::noSuchHost;
        case CURLE_COULDNT_CONNECT:
            return FetchFailure::cannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return FetchFailure::timedOut;
        case CURLE_PEER_FAILED_VERIFICATION:
            return FetchFailure::certificate;
        case CURLE_ABORTED_BY_CALLBACK:
            return FetchFailure::cancelled;
        default:
            return FetchFailure::transfer;
    }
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
bool copyResponseInfo(CURL* handle, FetchResult& out) {
    std::optional<ResponseInfo> info = readResponseInfo(handle);
    if (!info) {
        return false;
    }
    out.responseCode = info->responseCode;
    out.contentLength = info->contentLength;
    out.contentType = std::move(info->contentType);
    out.location = std::move(info->location);
    return true;
}

// Fills in why a fetch failed; false, for the fetch to return.
bool fail(FetchResult& out, FetchFailure failure, std::string reason = {}) {
    out.failure = failure;
    out.reason = std::move(reason);
    return false;
}

// A failed transfer's result: its kind, and libcurl's words when it has no
// kind of its own.
bool failTransfer(FetchResult& out, CURLcode code) {
    FetchFailure failure = failureOf(code);
    return fail(out, failure, failure == FetchFailure::transfer ? curl_easy_strerror(code) : "");
}

// A failure of the HEAD that the GET could not get past either: the host,
// the connection, the certificate, or the user.
bool endsTheFetch(FetchFailure failure) {
    return failure != FetchFailure::transfer;
}

// A failed GET of body.
bool failBody(FetchResult& out, CURLcode code, const PageBody& body) {
    if (code == CURLE_WRITE_ERROR && body.overflowed) {
        if (body.limit == maxPageBytes) {
            out.contentLength = 0;
            return fail(out, FetchFailure::tooLarge);
        }
        return fail(out, FetchFailure::transfer, "longer than announced");
    }
    return failTransfer(out, code);
}

// The HEAD that decides whether the GET runs; false when it ended the fetch
// (out says why).
bool askHead(const std::string& url, ResponseHead& head, FetchResult& out) {
    EasyHandle handle = openHeadedTransfer(url, head);
    if (!handle) {
        return fail(out, FetchFailure::transfer, "cannot start a transfer");
    }
    CURL* h = handle.get();
    // A failed HEAD is no refusal by itself: the address's ending may still
    // name a known type, and the GET then runs with the full limit. Only a
    // failure that the GET would meet again ends the fetch here.
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    CURLcode code = performPageTransfer(h);
    if (code == CURLE_OK && head.complete) {
        copyResponseInfo(h, out);
    } else if (code != CURLE_OK && endsTheFetch(failureOf(code))) {
        return failTransfer(out, code);
    }
    return true;
}

}  // namespace

bool fetchHttp(const std::string& url, FetchResult& out) {
    out = {};
    urlHost(url, out.host);
    ResponseHead head;
    if (!askHead(url, head, out)) {
        return false;
    }
    if (!isKnownDocument(url, out.contentType)) {
        return fail(out, FetchFailure::notADocument);
    }
    // Only a successful HEAD announces the page: an error answer's length is
    // that of its own error text.
    std::uint64_t announced = out.responseCode / 100 == 2 ? out.contentLength : 0;
    if (announced > maxPageBytes) {
        out.contentLength = announced;
        return fail(out, FetchFailure::tooLarge);
    }
    PageBody body(announced == 0 ? maxPageBytes : std::size_t(announced));

    // The GET gets a handle of its own: libcurl 7.88 keeps a pointer into the
    // previous transfer's freed header list and unfolds a folded first header
    // line of the next answer into it.
    EasyHandle handle = openHeadedTransfer(url, head);
    if (!handle) {
        return fail(out, FetchFailure::transfer, "cannot start a transfer");
    }
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBodyChunk);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    head.complete = false;
    if (CURLcode code = performPageTransfer(h); code != CURLE_OK) {
        return failBody(out, code, body);
    }
    if (!head.complete) {
        return fail(out, FetchFailure::transfer, "incomplete answer");
    }
    std::string host = std::move(out.host);
    out = {};
    out.host = std::move(host);
    if (!copyResponseInfo(h, out)) {
        return fail(out, FetchFailure::transfer, "no status");
    }
    if (out.contentLength == 0) {
        out.contentLength = body.bytes.size();
    }
    out.body = std::move(body.bytes);
    return true;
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
    out = {};
    std::string path;
    urlPath(url, path);
    constexpr std::string_view webLink = "/hURL:";
    if (path.starts_with(webLink)) {
        return fetchHttp(path.substr(webLink.size()), out);
    }
    urlHost(url, out.host);
    std::string_view contentType = gopherContentType(url, path);
    if (!isKnownDocument(url, contentType)) {
        out.contentType = contentType;
        return fail(out, FetchFailure::notADocument);
    }
    EasyHandle handle = openPageTransfer(url);
    if (!handle) {
        return fail(out, FetchFailure::transfer, "cannot start a transfer");
    }
    CURL* h = handle.get();
    PageBody body(maxPageBytes);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBodyChunk);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (CURLcode code = performPageTransfer(h); code != CURLE_OK) {
        return failBody(out, code, body);
    }
    out.contentType = contentType;
    out.contentLength = body.bytes.size();
    out.body = std::move(body.bytes);
    return true;
}

}  // namespace quillmoss
