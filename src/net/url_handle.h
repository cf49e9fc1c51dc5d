#pragma once

// A parsed URL of libcurl's URL interface, owned, and the copying of one of
// its parts: what every use of the parser needs.

#include <curl/curl.h>

#include <memory>
#include <string>

namespace quillmoss {

struct UrlCleanup {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;

// Copies one part of a parsed URL into out, as the parser gives it (flags
// 0: nothing decoded); false, with out unchanged, when it has none.
inline bool getUrlPart(CURLU* handle, CURLUPart part, std::string& out) {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || !text) {
        curl_free(text);
        return false;
    }
    out = text;
    curl_free(text);
    return true;
}

}  // namespace quillmoss
