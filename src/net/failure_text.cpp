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
