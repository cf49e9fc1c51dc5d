#include "net/gemini_url.h"

#include <curl/curl.h>

#include <memory>

#include "base/ascii.h"
#include "net/url_handle.h"

namespace quillmoss {

namespace {

// The parser knows no gemini scheme of its own.
constexpr unsigned int parseFlags = CURLU_NON_SUPPORT_SCHEME;

UrlHandle parsed(const std::string& url) {
    UrlHandle handle(curl_url());
    if (!handle ||
        curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), parseFlags) != CURLUE_OK) {
        return nullptr;
    }
    return handle;
}

}  // namespace

std::optional<GeminiAddress> parseGeminiUrl(const std::string& url) {
    UrlHandle handle = parsed(url);
    std::string scheme;
    std::string user;
    GeminiAddress address;
    if (!handle || !getUrlPart(handle.get(), CURLUPART_SCHEME, scheme) || scheme != "gemini" ||
        getUrlPart(handle.get(), CURLUPART_USER, user) ||
        !getUrlPart(handle.get(), CURLUPART_HOST, address.host) || address.host.empty()) {
        return std::nullopt;
    }
    if (!getUrlPart(handle.get(), CURLUPART_PORT, address.port)) {
        address.port = defaultGeminiPort;
    }
    lowercase(address.host);
    // The parser forgives "gemini:/host" and "gemini:///host"; a request
    // must not.
    bool twoSlashes = url.size() > 9 && url.compare(6, 3, "://") == 0 && url[9] != '/';
    address.request = url.substr(0, url.find('#'));
    if (!twoSlashes || address.request.find_first_of("\r\n") != std::string::npos) {
        return std::nullopt;
    }
    return address;
}

std::string geminiHost(const std::string& url) {
    std::optional<GeminiAddress> address = parseGeminiUrl(url);
    return address ? address->host : url;
}

std::string normalGeminiUrl(const std::string& url) {
    UrlHandle handle = parsed(url);
    std::string host;
    std::string normal;
    if (!handle || !getUrlPart(handle.get(), CURLUPART_HOST, host)) {
        return {};
    }
    lowercase(host);
    if (curl_url_set(handle.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK ||
        !getUrlPart(handle.get(), CURLUPART_URL, normal)) {
        return {};
    }
    return normal;
}

std::string resolveGeminiTarget(const std::string& base, const std::string& target) {
    UrlHandle handle = parsed(base);
    std::string resolved;
    if (!handle || target.empty() ||
        curl_url_set(handle.get(), CURLUPART_URL, target.c_str(), parseFlags) != CURLUE_OK ||
        !getUrlPart(handle.get(), CURLUPART_URL, resolved)) {
        return {};
    }
    return normalGeminiUrl(resolved);
}

}  // namespace quillmoss
