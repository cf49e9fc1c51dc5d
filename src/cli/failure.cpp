// Failure messages of `cli`: short sentences that name the host or the file.

#include "cli/failure.h"

#include <cctype>
#include <cstring>

namespace quillmoss {

namespace {

// The host and port an address names; the port is the scheme's default when
// none is given. An address libcurl cannot parse stands for its host.
struct Endpoint {
    std::string host;
    std::string port;
};

// Copies one part of a parsed address, or leaves part empty.
void copyPart(CURLU* address, CURLUPart which, unsigned flags, std::string& part) {
    char* text = nullptr;
    if (curl_url_get(address, which, &text, flags) == CURLUE_OK && text) {
        part = text;
    }
    curl_free(text);
}

Endpoint endpointOf(const std::string& url) {
    Endpoint endpoint;
    CURLU* address = curl_url();
    if (address &&
        curl_url_set(address, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) == CURLUE_OK) {
        copyPart(address, CURLUPART_HOST, 0, endpoint.host);
        copyPart(address, CURLUPART_PORT, CURLU_DEFAULT_PORT, endpoint.port);
    }
    curl_url_cleanup(address);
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
            return "not an http, https, gopher or gophers address: " + url;
        case CURLE_URL_MALFORMAT:
            return "not a valid address: " + url;
        default:
            return "transfer failed: " + endpoint.host + " (" +
                   (detail.empty() ? curl_easy_strerror(code) : detail) + ")";
    }
}

std::string describeWriteFailure(const std::string& what, int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty()) {
        reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
    }
    return "cannot write " + what + ": " + reason;
}

}  // namespace quillmoss
