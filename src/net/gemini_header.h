#pragma once

// The header line of a Gemini answer and what its status and meta say.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmoss {

// No request URL is longer (the CRLF after it not counted).
inline constexpr std::size_t maxGeminiUrlBytes = 1024;
// No meta is longer, and no header line: two digits, a space, the meta, CRLF.
inline constexpr std::size_t maxGeminiMetaBytes = 1024;
inline constexpr std::size_t maxGeminiHeaderBytes = 1029;

struct GeminiHeader {
    int status = 0;    // 10 to 69
    std::string meta;  // everything after the first space; empty when there is none
};

// The header line without its CRLF: two digits, the first 1 to 6, then
// nothing or a space and the meta (at most 1024 bytes, no CR, LF or NUL).
// None for anything else.
std::optional<GeminiHeader> parseGeminiHeader(std::string_view line);

// What a status asks of the client, by its first digit.
enum class GeminiStatusKind {
    input,              // 1x: ask the user for a query (11: a sensitive one)
    success,            // 2x: the body follows, of the meta's media type
    redirect,           // 3x: the meta is the new address
    temporaryFailure,   // 4x
    permanentFailure,   // 5x
    clientCertificate,  // 6x: not supported
};
GeminiStatusKind geminiStatusKind(int status);

// The media type of a 2x answer's meta, lowercased, without parameters and
// surrounding blanks: "text/gemini" when there is none. Every text is read
// as UTF-8 whatever charset the meta names, so the charset is dropped too.
std::string geminiMediaType(std::string_view meta);

}  // namespace quillmoss
