#pragma once

// A parsed URL of libcurl's URL interface, owned, and the copying of one of
// its parts: what every use of the parser needs.

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace quillmoss {

struct UrlCleanup {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;

// Copies one part of a parsed URL into out, as the parser gives it with
// flags (0: nothing decoded, no default filled in); false, with out
// unchanged, when it has none.
inline bool getUrlPart(CURLU* handle, CURLUPart part, std::string& out, unsigned int flags = 0) {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || !text) {
        curl_free(text);
        return false;
    }
    out = text;
    curl_free(text);
    return true;
}

// True for an address whose scheme is gemini, in any letter case.
inline bool hasGeminiScheme(std::string_view url) {
    return startsWithFolded(url, "gemini:");
}

// The parser's flags for url: it knows no gemini scheme of its own, so a
// gemini address is parsed as one of a scheme it does not support. Every
// other address keeps the parser's own scheme checks.
inline unsigned int urlParseFlags(std::string_view url) {
    return hasGeminiScheme(url) ? CURLU_NON_SUPPORT_SCHEME : 0;
}

// Parses url into handle with urlParseFlags.
inline CURLUcode setUrl(CURLU* handle, const std::string& url) {
    return curl_url_set(handle, CURLUPART_URL, url.c_str(), urlParseFlags(url));
}

}  // namespace quillmoss
