// The Gemini side of `cli`: one request through the Gemini client, then the
// summary, or the body when the answer is a 2x.

#include "cli/gemini_transfer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "cli/failure.h"
#include "cli/replacement_file.h"
#include "cli/summary.h"
#include "net/gemini.h"

namespace quillmoss {

namespace {

bool always() {
    return true;
}

// The answer to url; a failure line in failure when there is none. A
// certificate accepted but not stored is said on standard error, without
// failing: the answer itself is fine.
GeminiResponse request(const std::string& url, std::string& failure) {
    GeminiResponse response = fetchGemini(url, always);
    if (response.failure != GeminiFailure::none) {
        failure = describeGeminiFailure(response, url);
    } else if (response.knownHostsWriteFailed) {
        std::fprintf(stderr, "cli: %s\n", describeKnownHostsWriteFailure(response).c_str());
    }
    return response;
}

// The answer to url when it is a 2x, else the failure line in failure.
GeminiResponse requestBody(const std::string& url, std::string& failure) {
    GeminiResponse response = request(url, failure);
    if (failure.empty() && geminiStatusKind(response.status) != GeminiStatusKind::success) {
        failure = describeGeminiRefusal(response);
    }
    return response;
}

// Writes bytes to stream and flushes it; the errno value of a failure, or 0.
int writeAll(std::FILE* stream, const std::string& bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        std::fflush(stream) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

}  // namespace

std::string printGeminiSummary(const std::string& url) {
    std::string failure;
    GeminiResponse response = request(url, failure);
    if (!failure.empty()) {
        return failure;
    }
    ResponseSummary summary{.responseCode = response.status};
    GeminiStatusKind kind = geminiStatusKind(response.status);
    if (kind == GeminiStatusKind::success) {
        summary.contentLength = std::int64_t(response.body.size());
        summary.contentType = response.meta;
    } else if (kind == GeminiStatusKind::redirect) {
        summary.location = response.meta;
    }
    int error = writeAll(stdout, formatSummary(url, summary));
    return error == 0 ? "" : describeWriteFailure("standard output", error);
}

std::string printGeminiBody(const std::string& url) {
    std::string failure;
    GeminiResponse response = requestBody(url, failure);
    if (!failure.empty()) {
        return failure;
    }
    int error = writeAll(stdout, response.body);
    return error == 0 ? "" : describeWriteFailure("standard output", error);
}

std::string saveGeminiBody(const std::string& url, const std::string& file) {
    ReplacementFile replacement;
    if (int error = openReplacement(file, replacement); error != 0) {
        return describeWriteFailure(file, error);
    }
    std::string failure;
    GeminiResponse response = requestBody(url, failure);
    int error = failure.empty() ? writeAll(replacement.stream, response.body) : 0;
    if (!failure.empty() || error != 0) {
        discardReplacement(replacement);
        return failure.empty() ? describeWriteFailure(file, error) : failure;
    }
    error = commitReplacement(replacement);
    return error == 0 ? "" : describeWriteFailure(file, error);
}

}  // namespace quillmoss
