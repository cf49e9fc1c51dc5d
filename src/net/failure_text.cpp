// The sentences and reasons that report failed transfers.

#include "net/failure_text.h"

namespace quillmoss {

std::string groupedNumber(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t i = digits.size(); i > 3; i -= 3) {
        digits.insert(i - 3, ",");
    }
    return digits;
}

std::string fetchFailureMessage(const FetchResult& result) {
    const std::string& host = result.host;
    switch (result.failure) {
        case FetchFailure::none:
            return {};
        case FetchFailure::noSuchHost:
            return "No such host " + host;
        case FetchFailure::cannotConnect:
            return "Cannot connect to " + host;
        case FetchFailure::timedOut:
            return "Timed out: " + host;
        case FetchFailure::certificate:
            return "Certificate not trusted: " + host;
        case FetchFailure::notADocument:
            return "Not a page (" +
                   (result.contentType.empty() ? std::string("no type") : result.contentType) +
                   "): :dl saves it";
        case FetchFailure::tooLarge:
            return "Too large: " +
                   (result.contentLength == 0 ? "over " + groupedNumber(maxPageBytes)
                                              : groupedNumber(result.contentLength)) +
                   " bytes (limit " + groupedNumber(maxPageBytes) + ")";
        case FetchFailure::cancelled:
            return "Cancelled";
        case FetchFailure::transfer:
            return "Transfer failed: " + host + " (" + result.reason + ")";
    }
    return {};
}

FetchFailure fetchFailureOf(GeminiFailure failure) {
    switch (failure) {
        case GeminiFailure::none:
            return FetchFailure::none;
        case GeminiFailure::lookupFailed:
            return FetchFailure::noSuchHost;
        case GeminiFailure::connectFailed:
            return FetchFailure::cannotConnect;
        case GeminiFailure::timedOut:
            return FetchFailure::timedOut;
        case GeminiFailure::cancelled:
            return FetchFailure::cancelled;
        case GeminiFailure::certificateExpired:
        case GeminiFailure::certificateNotYetValid:
        case GeminiFailure::certificateChanged:
        case GeminiFailure::knownHostsUnreadable:
            return FetchFailure::certificate;
        case GeminiFailure::bodyTooLarge:
            return FetchFailure::tooLarge;
        default:
            return FetchFailure::transfer;
    }
}

namespace {

// The standard name of a Gemini status, or that of its class for a status
// the protocol does not name.
std::string_view geminiStatusName(int status) {
    switch (status) {
        case 10:
            return "Input";
        case 11:
            return "Sensitive input";
        case 30:
            return "Temporary redirect";
        case 31:
            return "Permanent redirect";
        case 40:
            return "Temporary failure";
        case 41:
            return "Server unavailable";
        case 42:
            return "CGI error";
        case 43:
            return "Proxy error";
        case 44:
            return "Slow down";
        case 50:
            return "Permanent failure";
        case 51:
            return "Not found";
        case 52:
            return "Gone";
        case 53:
            return "Proxy request refused";
        case 59:
            return "Bad request";
        case 60:
            return "Client certificate required";
        case 61:
            return "Certificate not authorised";
        case 62:
            return "Certificate not valid";
        default:
            break;
    }
    switch (geminiStatusKind(status)) {
        case GeminiStatusKind::input:
            return "Input";
        case GeminiStatusKind::success:
            return "Success";
        case GeminiStatusKind::redirect:
            return "Redirect";
        case GeminiStatusKind::temporaryFailure:
            return "Temporary failure";
        case GeminiStatusKind::permanentFailure:
            return "Permanent failure";
        case GeminiStatusKind::clientCertificate:
            return "Client certificate required";
    }
    return {};
}

}  // namespace

std::string geminiStatusText(const GeminiResponse& response) {
    // The meta of a question is its prompt, of a redirect the target and of
    // a 44 the seconds to wait: none of them a reason.
    GeminiStatusKind kind = geminiStatusKind(response.status);
    bool metaIsReason =
        !response.meta.empty() && response.status != 44 &&
        (kind == GeminiStatusKind::temporaryFailure || kind == GeminiStatusKind::permanentFailure ||
         kind == GeminiStatusKind::clientCertificate);
    return std::to_string(response.status) + " " +
           (metaIsReason ? response.meta : std::string(geminiStatusName(response.status)));
}

std::string transferFailureReason(CURLcode code) {
    switch (failureOf(code)) {
        case FetchFailure::noSuchHost:
            return "no such host";
        case FetchFailure::cannotConnect:
            return "cannot connect";
        case FetchFailure::timedOut:
            return "timed out";
        case FetchFailure::certificate:
            return "certificate not trusted";
        case FetchFailure::cancelled:
            return "cancelled";
        default:
            return curl_easy_strerror(code);
    }
}

}  // namespace quillmoss
