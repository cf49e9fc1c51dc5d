#pragma once

// The status of an HTTP answer in words, "404 Not Found", from the status
// line the server sent or, when it gave no reason, the standard phrase.
// Header-only, so that cli, which links none of the browser's code, shares
// it.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "base/ascii.h"

namespace quillmoss {

// Whether code is an answer that carries no resource: any HTTP status but
// 2xx. Gopher transfers have no status at all (0), which is no failure.
inline bool isFailureStatus(long code) {
    return code != 0 && (code < 200 || code > 299);
}

// The standard reason phrase of code; empty for a code without one.
inline std::string_view standardReasonPhrase(long code) {
    static constexpr std::pair<long, std::string_view> phrases[] = {
        {100, "Continue"},
        {101, "Switching Protocols"},
        {102, "Processing"},
        {103, "Early Hints"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {207, "Multi-Status"},
        {208, "Already Reported"},
        {226, "IM Used"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Content"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {425, "Too Early"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    for (const auto& [known, phrase] : phrases) {
        if (known == code) {
            return phrase;
        }
    }
    return {};
}

// The reason phrase of the last status line of a transfer: interim answers
// (100 Continue, a proxy's) come before the final one and are replaced.
struct StatusLine {
    std::string reason;
};

// libcurl header callback with a StatusLine as its data.
inline std::size_t readStatusLine(char* data, std::size_t size, std::size_t count, void* status) {
    std::string_view line(data, size * count);
    if (!line.starts_with("HTTP/")) {
        return line.size();
    }
    // "HTTP/1.1 404 Not Found\r\n": the reason follows the version and the
    // code; HTTP/2 has none.
    std::string_view rest = line;
    for (int field = 0; field < 2; ++field) {
        std::size_t space = rest.find(' ');
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    static_cast<StatusLine*>(status)->reason = trimBlanks(rest);
    return line.size();
}

// "404 Not Found": code with the reason the server gave, or with the
// standard phrase when it gave none or one holding control characters.
inline std::string httpStatusText(long code, std::string_view sentReason) {
    bool usable = !sentReason.empty();
    for (char c : sentReason) {
        auto byte = static_cast<unsigned char>(c);
        usable = usable && (byte >= 0x20 || byte == '\t') && byte != 0x7F;
    }
    std::string_view reason = usable ? sentReason : standardReasonPhrase(code);
    return std::to_string(code) + (reason.empty() ? "" : " " + std::string(reason));
}

}  // namespace quillmoss
