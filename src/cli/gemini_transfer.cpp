// The Gemini side of `cli`: one request through the Gemini client, then the
// summary, or the body when the answer is a 2x.

#include "cli/gemini_transfer.h"

#include <cstdint>
#include <cstdio>

#include "cli/failure.h"
#include "cli/output.h"
#include "cli/replacement_file.h"
#include "cli/summary.h"
#include "net/gemini.h"
#include "net/gemini_failure_text.h"

namespace quillmoss {

namespace {

// The answer to url; a failure line in failure when there is none. A
// certificate accepted but not stored is said on standard error, without
// failing: the answer itself is fine.
GeminiResponse request(const std::string& url, std::string& failure) {
    GeminiResponse response = fetchGemini(url, nullptr);
    if (response.failure != GeminiFailure::none) {
        failure = geminiFailureLine(response, url);
    } else if (!response.knownHostsWriteFailure.empty()) {
        std::fprintf(stderr, "cli: %s\n", describeKnownHostsWriteFailure(response).c_str());
    }
    return response;
}

// The answer to url when it is a 2x, else the failure line in failure.
GeminiResponse requestBody(const std::string& url, std::string& failure) {
    GeminiResponse response = request(url, failure);
    if (failure.empty() && geminiStatusKind(response.status) != GeminiStatusKind::success) {
        failure = geminiFailureLine(response, url);
    }
    return response;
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
    return writeStandardOutput(formatSummary(url, summary));
}

std::string printGeminiBody(const std::string& url) {
    std::string failure;
    GeminiResponse response = requestBody(url, failure);
    if (!failure.empty()) {
        return failure;
    }
    return writeStandardOutput(response.body);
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
