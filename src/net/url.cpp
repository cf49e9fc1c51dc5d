// Parsing and resolving addresses with libcurl's URL parser.

#include "net/url.h"

#include <curl/curl.h>

#include <array>
#include <memory>
#include <string_view>

#include "net/url_handle.h"

namespace quillmoss {

namespace {

constexpr std::array<std::string_view, 5> supportedSchemes = {"http", "https", "gopher", "gophers",
                                                              "gemini"};

}  // namespace

bool isSupportedUrl(const std::string& url) {
    std::string scheme;
    if (!urlScheme(url, scheme)) {
        return false;
    }
    for (std::string_view supported : supportedSchemes) {
        if (scheme == supported) {
            return true;
        }
    }
    return false;
}

std::string resolveUrl(const std::string& link, const std::string& base) {
    if (isSupportedUrl(link)) {
        return link;
    }
    UrlHandle handle(curl_url());
    if (!handle) {
        return {};
    }
    // A local file as the base has no scheme, so nothing resolves against it.
    if (!base.empty() && setUrl(handle.get(), base) != CURLUE_OK) {
        return {};
    }
    // The parser drops the last path segment of the base for a link that is
    // only a fragment; such a link names a place on the same page.
    CURLUPart part = link.starts_with('#') ? CURLUPART_FRAGMENT : CURLUPART_URL;
    const char* text = part == CURLUPART_FRAGMENT ? link.c_str() + 1 : link.c_str();
    // A relative link on a Gemini page resolves to a Gemini address.
    unsigned int flags = urlParseFlags(base);
    std::string resolved;
    if (curl_url_set(handle.get(), part, text, flags) != CURLUE_OK ||
        !getUrlPart(handle.get(), CURLUPART_URL, resolved)) {
        return {};
    }
    return resolved;
}

bool urlScheme(const std::string& url, std::string& out) {
    UrlHandle handle(curl_url());
    if (!handle || setUrl(handle.get(), url) != CURLUE_OK) {
        return false;
    }
    return getUrlPart(handle.get(), CURLUPART_SCHEME, out);
}

bool urlPath(const std::string& url, std::string& out) {
    UrlHandle handle(curl_url());
    if (handle && setUrl(handle.get(), url) == CURLUE_OK) {
        getUrlPart(handle.get(), CURLUPART_PATH, out);
    }
    return true;
}

bool urlHost(const std::string& url, std::string& out) {
    UrlHandle handle(curl_url());
    if (!handle || setUrl(handle.get(), url) != CURLUE_OK) {
        return false;
    }
    return getUrlPart(handle.get(), CURLUPART_HOST, out);
}

bool urlHasCredentials(const std::string& url) {
    UrlHandle handle(curl_url());
    if (!handle || setUrl(handle.get(), url) != CURLUE_OK) {
        return false;
    }
    std::string part;
    return getUrlPart(handle.get(), CURLUPART_USER, part) ||
           getUrlPart(handle.get(), CURLUPART_PASSWORD, part);
}

bool urlFileName(const std::string& url, std::string& out) {
    std::string path;
    urlPath(url, path);
    std::size_t slash = path.rfind('/');
    out = slash == std::string::npos ? path : path.substr(slash + 1);
    return true;
}

}  // namespace quillmoss
