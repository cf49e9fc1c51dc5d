// The transfer modes of `cli`: the response summary of -r, the body of -o on
// standard output and the body of -d in a file.

#include "cli/transfer.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "cli/failure.h"
#include "cli/output.h"
#include "cli/replacement_file.h"
#include "cli/summary.h"
#include "net/http_status.h"
#include "net/transfer.h"

namespace quillmoss {

namespace {

// Where a body goes, with the errno value of the first write that failed.
// With a handle, only the body of an answer whose status is no failure is
// written: refused is then set and nothing of the answer is.
struct BodySink {
    std::FILE* stream = nullptr;
    std::string name;  // for the failure message
    CURL* handle = nullptr;
    int error = 0;
    bool statusChecked = false;
    bool refused = false;
};

// libcurl write callback with a BodySink as its data. A short count ends
// the transfer with CURLE_WRITE_ERROR.
std::size_t writeToSink(char* data, std::size_t size, std::size_t count, void* sink) {
    auto& s = *static_cast<BodySink*>(sink);
    if (s.handle && !s.statusChecked) {
        // The whole head has arrived before the first byte of the body.
        s.statusChecked = true;
        long code = 0;
        curl_easy_getinfo(s.handle, CURLINFO_RESPONSE_CODE, &code);
        s.refused = isFailureStatus(code);
    }
    if (s.refused) {
        return 0;
    }
    std::size_t n = size * count;
    errno = 0;
    std::size_t written = std::fwrite(data, 1, n, s.stream);
    if (written != n && s.error == 0) {
        s.error = errno != 0 ? errno : EIO;
    }
    return written;
}

// One easy handle with room for libcurl's text about a failure.
struct Transfer {
    EasyHandle handle;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Sets up transfer for url with what every mode shares. Redirects are not
// followed: each mode shows the answer the address itself gives. The
// protocols and the default limits are those of the browser's transfers.
CURLcode openTransfer(const std::string& url, Transfer& transfer) {
    constexpr TransferLimits limits;
    transfer.handle.reset(curl_easy_init());
    CURL* h = transfer.handle.get();
    if (!h) {
        return CURLE_FAILED_INIT;
    }
    CURLcode code = CURLE_OK;
    for (CURLcode set : {
             curl_easy_setopt(h, CURLOPT_ERRORBUFFER, transfer.errorText),
             curl_easy_setopt(h, CURLOPT_URL, url.c_str()),
             curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L),
             curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, transferProtocols),
             curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs),
             curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond),
             curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds),
         }) {
        if (code == CURLE_OK) {
            code = set;
        }
    }
    return code;
}

// Runs transfer; the failure message, or empty. A failed write is told as
// such, naming the sink, rather than as libcurl's write error.
std::string perform(Transfer& transfer, const std::string& url, const BodySink& sink) {
    CURLcode code = curl_easy_perform(transfer.handle.get());
    if (code == CURLE_OK) {
        return "";
    }
    if (code == CURLE_WRITE_ERROR && sink.error != 0) {
        return describeWriteFailure(sink.name, sink.error);
    }
    return describeTransferFailure(code, url, transfer.errorText);
}

// Flushes standard output after a body written in pieces; the failure
// message, or empty.
std::string flushOutput() {
    return std::fflush(stdout) == 0 ? "" : describeWriteFailure("standard output", errno);
}

}  // namespace

std::string printSummary(const std::string& url) {
    Transfer transfer;
    if (CURLcode code = openTransfer(url, transfer); code != CURLE_OK) {
        return describeTransferFailure(code, url, "");
    }
    CURL* h = transfer.handle.get();
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    if (std::string failure = perform(transfer, url, {}); !failure.empty()) {
        return failure;
    }
    std::optional<ResponseInfo> info = readResponseInfo(h);
    if (!info) {
        return describeTransferFailure(CURLE_GOT_NOTHING, url, "no response code");
    }
    ResponseSummary summary{.responseCode = int(info->responseCode),
                            .contentLength = std::int64_t(info->contentLength),
                            .contentType = std::move(info->contentType),
                            .location = std::move(info->location)};
    return writeStandardOutput(formatSummary(url, summary));
}

std::string printBody(const std::string& url) {
    Transfer transfer;
    if (CURLcode code = openTransfer(url, transfer); code != CURLE_OK) {
        return describeTransferFailure(code, url, "");
    }
    BodySink sink{.stream = stdout, .name = "standard output"};
    CURL* h = transfer.handle.get();
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToSink);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    std::string failure = perform(transfer, url, sink);
    std::string flushed = flushOutput();
    return failure.empty() ? flushed : failure;
}

std::string saveBody(const std::string& url, const std::string& file) {
    ReplacementFile replacement;
    if (int error = openReplacement(file, replacement); error != 0) {
        return describeWriteFailure(file, error);
    }
    Transfer transfer;
    std::string failure;
    if (CURLcode code = openTransfer(url, transfer); code != CURLE_OK) {
        failure = describeTransferFailure(code, url, "");
    } else {
        CURL* h = transfer.handle.get();
        BodySink sink{.stream = replacement.stream, .name = file, .handle = h};
        StatusLine status;
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, readStatusLine);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &status);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToSink);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
        failure = perform(transfer, url, sink);
        // An error page is no download, and an answer without a body never
        // reaches the writer.
        long responseCode = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &responseCode);
        if (sink.refused || (failure.empty() && isFailureStatus(responseCode))) {
            failure = httpStatusText(responseCode, status.reason);
        }
    }
    if (!failure.empty()) {
        discardReplacement(replacement);
        return failure;
    }
    int error = commitReplacement(replacement);
    return error == 0 ? "" : describeWriteFailure(file, error);
}

}  // namespace quillmoss
