#include "net/http_fetch.h"

#include "net/known_document.h"
#include "net/page_body.h"
#include "net/page_transfer.h"
#include "net/response_head.h"
#include "net/response_info.h"

namespace quillmoss {

bool fetchHttp(const std::string& url, FetchResult& out) {
    out = {};
    ResponseHead head;
    {
        EasyHandle handle = openPageTransfer(url);
        if (!handle) {
            return false;
        }
        CURL* h = handle.get();
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, readHeadLine);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &head);
        // A failed HEAD is no refusal by itself: the address's ending may
        // still name a known type, and the GET then runs with the full limit.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        if (curl_easy_perform(h) == CURLE_OK && head.complete) {
            out = {};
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
    EasyHandle handle = openPageTransfer(url);
    if (!handle) {
        return false;
    }
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, readHeadLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &head);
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

}  // namespace quillmoss
