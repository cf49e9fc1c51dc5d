// The sentences and reasons that report failed transfers.

#include "net/failure_text.h"

#include "net/gemini_url.h"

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
            return FetchFailure::certificate;
        case GeminiFailure::bodyTooLarge:
            return FetchFailure::tooLarge;
        default:
            return FetchFailure::transfer;
    }
}

std::string geminiFailureMessage(const GeminiResponse& response, const std::string& url) {
    // The host that failed is the last one asked, a redirect's target included.
    std::string host = geminiHost(response.url.empty() ? url : response.url);
    switch (response.failure) {
        case GeminiFailure::none:
            break;
        case GeminiFailure::lookupFailed:
        case GeminiFailure::connectFailed:
        case GeminiFailure::timedOut:
        case GeminiFailure::cancelled:
        case GeminiFailure::bodyTooLarge: {
            FetchResult failed;
            failed.failure = fetchFailureOf(response.failure);
            failed.host = std::move(host);
            return fetchFailureMessage(failed);
        }
        case GeminiFailure::badUrl:
            return "Not a valid address: " + url;
        case GeminiFailure::urlTooLong:
            return "Address longer than " + groupedNumber(maxGeminiUrlBytes) + " bytes";
        case GeminiFailure::tlsFailed:
            return "Secure connection failed: " + host + parenthesizedDetail(response);
        case GeminiFailure::certificateExpired:
            return "Certificate expired: " + host;
        case GeminiFailure::certificateNotYetValid:
            return "Certificate not yet valid: " + host;
        case GeminiFailure::certificateChanged:
            return "Certificate changed for " + host + ": :trust to accept it";
        case GeminiFailure::badHeader:
            return "Not a Gemini answer: " + host;
        case GeminiFailure::headerTooLong:
            return "Answer header too long: " + host;
        case GeminiFailure::redirectNotGemini:
            return "Redirect to another scheme: " + response.meta;
        case GeminiFailure::redirectLoop:
            return "Redirect loop: " + url;
        case GeminiFailure::tooManyRedirects:
            return "Too many redirects: " + url;
    }
    switch (geminiStatusKind(response.status)) {
        case GeminiStatusKind::success:
            return {};
        case GeminiStatusKind::input:
            return "Input requested: " + geminiStatusAndMeta(response);
        case GeminiStatusKind::redirect:
            return "Redirected to " + response.meta;
        case GeminiStatusKind::clientCertificate:
            return "Client certificates are not supported: " + url;
        default:
            return geminiStatusAndMeta(response);
    }
}

std::string geminiFailureReason(const GeminiResponse& response) {
    switch (response.failure) {
        case GeminiFailure::none:
            break;
        case GeminiFailure::badUrl:
            return "not a valid address";
        case GeminiFailure::urlTooLong:
            return "address too long";
        case GeminiFailure::lookupFailed:
            return "no such host";
        case GeminiFailure::connectFailed:
            return "cannot connect";
        case GeminiFailure::timedOut:
            return "timed out";
        case GeminiFailure::cancelled:
            return "cancelled";
        case GeminiFailure::tlsFailed:
            return "secure connection failed";
        case GeminiFailure::certificateExpired:
            return "certificate expired";
        case GeminiFailure::certificateNotYetValid:
            return "certificate not yet valid";
        case GeminiFailure::certificateChanged:
            return "certificate changed";
        case GeminiFailure::badHeader:
        case GeminiFailure::headerTooLong:
            return "not a Gemini answer";
        case GeminiFailure::bodyTooLarge:
            return "too large";
        case GeminiFailure::redirectNotGemini:
        case GeminiFailure::redirectLoop:
        case GeminiFailure::tooManyRedirects:
            return "redirected";
    }
    return {};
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
