// Failure messages of `cli`: short sentences that name the host or the file.

#include "cli/failure.h"

#include <cstring>
#include <optional>

#include "base/ascii.h"
#include "net/gemini_url.h"
#include "net/url_handle.h"

namespace quillmoss {

namespace {

// The host and port an address names; the port is the scheme's default when
// none is given. An address libcurl cannot parse stands for its host.
struct Endpoint {
    std::string host;
    std::string port;
};

Endpoint endpointOf(const std::string& url) {
    Endpoint endpoint;
    UrlHandle address(curl_url());
    if (address &&
        curl_url_set(address.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) == CURLUE_OK) {
        getUrlPart(address.get(), CURLUPART_HOST, endpoint.host);
        getUrlPart(address.get(), CURLUPART_PORT, endpoint.port, CURLU_DEFAULT_PORT);
    }
    if (endpoint.host.empty()) {
        endpoint.host = url;
    }
    return endpoint;
}

// host:port of a Gemini address, or the address itself when it has none.
std::string geminiHostPort(const std::string& url) {
    std::optional<GeminiAddress> address = parseGeminiUrl(url);
    return address ? address->hostPort() : url;
}

}  // namespace

std::string describeTransferFailure(CURLcode code, const std::string& url,
                                    const std::string& detail) {
    Endpoint endpoint = endpointOf(url);
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return "cannot connect to " + endpoint.host +
                   (endpoint.port.empty() ? "" : ":" + endpoint.port);
        case CURLE_COULDNT_RESOLVE_HOST:
            return "no such host " + endpoint.host;
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out: " + endpoint.host;
        case CURLE_PEER_FAILED_VERIFICATION:
            return "certificate not trusted: " + endpoint.host;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "not an http, https, gopher, gophers or gemini address: " + url;
        case CURLE_URL_MALFORMAT:
            return "not a valid address: " + url;
        default:
            return "transfer failed: " + endpoint.host + " (" +
                   (detail.empty() ? curl_easy_strerror(code) : detail) + ")";
    }
}

std::string describeGeminiFailure(const GeminiResponse& response, const std::string& url) {
    std::string hostPort = geminiHostPort(url);
    switch (response.failure) {
        case GeminiFailure::badUrl:
            return "not a valid address: " + url;
        case GeminiFailure::urlTooLong:
            return "address longer than " + std::to_string(maxGeminiUrlBytes) + " bytes: " + url;
        case GeminiFailure::lookupFailed:
            return "no such host " + geminiHost(url);
        case GeminiFailure::connectFailed:
            return "cannot connect to " + hostPort;
        case GeminiFailure::timedOut:
            return "timed out: " + geminiHost(url);
        case GeminiFailure::tlsFailed:
            return "secure connection failed: " + hostPort + parenthesizedDetail(response);
        case GeminiFailure::certificateExpired:
            return "certificate expired: " + hostPort;
        case GeminiFailure::certificateNotYetValid:
            return "certificate not yet valid: " + hostPort;
        case GeminiFailure::certificateChanged:
            // There is no prompt to accept the new key, so say how to.
            return "certificate changed for " + hostPort + " (remove its line from " +
                   knownHostsPath() + " to trust the new one)";
        case GeminiFailure::badHeader:
            return "not a Gemini answer from " + hostPort;
        case GeminiFailure::headerTooLong:
            return "answer header longer than " + std::to_string(maxGeminiHeaderBytes) +
                   " bytes from " + hostPort;
        case GeminiFailure::bodyTooLarge:
            return "body larger than " + std::to_string(GeminiLimits{}.maxBodyBytes) +
                   " bytes from " + hostPort;
        default:
            // Cancelling and the redirect failures belong to callers that
            // cancel or follow redirects; cli does neither.
            return "transfer failed: " + hostPort + parenthesizedDetail(response);
    }
}

std::string describeGeminiRefusal(const GeminiResponse& response) {
    switch (geminiStatusKind(response.status)) {
        case GeminiStatusKind::input:
            return "input requested" + (response.meta.empty() ? "" : ": " + response.meta) +
                   " (give the answer as the query of the address)";
        case GeminiStatusKind::redirect:
            return "redirected to " + response.meta;
        case GeminiStatusKind::clientCertificate:
            return "client certificates are not supported";
        default:
            return geminiStatusAndMeta(response);
    }
}

std::string describeKnownHostsWriteFailure(const GeminiResponse& response) {
    return "cannot write " + knownHostsPath() + ": the certificate of " +
           response.certificate.hostPort + " is not stored";
}

std::string describeWriteFailure(const std::string& what, int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty()) {
        reason[0] = asciiLower(reason[0]);
    }
    return "cannot write " + what + ": " + reason;
}

}  // namespace quillmoss
