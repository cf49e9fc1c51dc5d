#pragma once

// Decoding and encoding UTF-8 as the browser reads and shows it.

#include <string>
#include <string_view>

namespace quillmoss {

// Decodes one code point from [p, end) and returns the position after it. The
// decoder is lenient: a byte that does not start a complete sequence stands for
// itself (so stray 0x80-0xFF bytes read as Latin-1), and over-long forms,
// surrogates and values up to 0x1FFFFF are passed through. At the end it
// yields 0 and returns end.
const char* decodeUtf8(const char* p, const char* end, char32_t& codePoint);

// decodeUtf8 with ASCII decoded in line: the layouts decode millions of code
// points, nearly all ASCII, one at a time.
inline const char* nextCodePoint(const char* p, const char* end, char32_t& codePoint) {
    if (p < end && static_cast<unsigned char>(*p) < 0x80) {
        codePoint = static_cast<unsigned char>(*p);
        return p + 1;
    }
    return decodeUtf8(p, end, codePoint);
}

// Every code point repeated decodeUtf8 calls yield for the bytes.
std::u32string decodeUtf8String(std::string_view bytes);

// The number of code points repeated decodeUtf8 calls yield for the bytes.
std::size_t utf8Length(std::string_view bytes);

// The bytes as valid UTF-8 for a window title or a line of a terminal: each
// ill-formed sequence (the longest start of one that was still well-formed,
// or a single byte that begins none) becomes U+FFFD, and the control
// characters U+0000-U+001F and U+007F-U+009F are removed.
std::string displayableUtf8(std::string_view bytes);

// Appends the standard UTF-8 form of every code point; code points above
// U+10FFFF have none and are skipped.
void appendUtf8(std::string& out, std::u32string_view text);

}  // namespace quillmoss
