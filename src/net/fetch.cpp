// Page fetches: the HEAD-then-GET of http and https, the single GET of
// Gopher, and the checks that keep a page to a known type and size.

#include "net/fetch.h"

#include "doc/document_types.h"
#include "net/url.h"

namespace quillmoss {

TransferLimits transferLimits;
TransferHook transferHook = nullptr;

EasyHandle openPageTransfer(const std::string& url) {
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return nullptr;
    }
    CURL* h = handle.get();
    if (curl_easy_setopt(h, CURLOPT_URL, url.c_str()) != CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) != CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, transferProtocols) != CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, transferLimits.connectTimeoutMs) !=
            CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, transferLimits.stallBytesPerSecond) !=
            CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, transferLimits.stallSeconds) != CURLE_OK) {
        return nullptr;
    }
    return handle;
}

CURLcode performPageTransfer(CURL* handle) {
    CURLM* multi = curl_multi_init();
    if (!multi) {
        return CURLE_OUT_OF_MEMORY;
    }
    if (curl_multi_add_handle(multi, handle) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = CURLE_FAILED_INIT;
    for (bool done = false; !done;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                done = true;
            }
        }
        if (done || running == 0) {
            break;
        }
        if (transferHook && !transferHook()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, int(transferPollMs), nullptr);
    }
    curl_multi_remove_handle(multi, handle);
    curl_multi_cleanup(multi);
    // What arrived for the hook since its last call belongs to the wait too.
    if (transferHook) {
        transferHook();
    }
    return result;
}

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

PageBody::PageBody(std::size_t limit) : limit(limit) {
    bytes.reserve(limit);
}

std::size_t appendBodyChunk(char* data, std::size_t size, std::size_t count, void* body) {
    auto& page = *static_cast<PageBody*>(body);
    std::size_t n = size * count;
    if (n > page.limit - page.bytes.size()) {
        page.overflowed = true;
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
        readResponseInfo(h, out);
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
    if (!readResponseInfo(h, out)) {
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
