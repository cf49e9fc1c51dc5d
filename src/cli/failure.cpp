// Failure messages of `cli`: short sentences that name the host or the file.

#include "cli/failure.h"

#include <cstring>

#include "base/ascii.h"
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

std::string describeKnownHostsWriteFailure(const GeminiResponse& response) {
    return "cannot write " + knownHostsPath() + " (" + response.knownHostsWriteFailure +
           "): the certificate of " + response.certificate.hostPort + " is not stored";
}

std::string describeWriteFailure(const std::string& what, int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty()) {
        reason[0] = asciiLower(reason[0]);
    }
    return "cannot write " + what + ": " + reason;
}

}  // namespace quillmoss
