// The transfer layer: the handles, the polled transfer with its hook, the
// bounded body and the head of an answer.

#include "net/transfer.h"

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

std::optional<ResponseInfo> readResponseInfo(CURL* handle) {
    ResponseInfo info;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &info.responseCode) != CURLE_OK) {
        return std::nullopt;
    }
    curl_off_t length = 0;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        info.contentLength = length < 1 ? 0 : std::uint64_t(length);
    }
    char* type = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        info.contentType = type;
    }
    char* location = nullptr;
    if (info.responseCode >= 300 && info.responseCode <= 399 &&
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        info.location = location;
    }
    return info;
}

}  // namespace quillmoss
