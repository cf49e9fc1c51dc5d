// The lenient UTF-8 decoder: every step moves forward by one to four bytes
// and never past the end, utf8Length counts exactly the steps, a byte that
// starts no sequence stands for itself, and what appendUtf8 writes decodes
// back to the same code points.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/utf8.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    std::string_view input = fuzz::asText(data, size);
    const char* p = input.data();
    const char* end = p + input.size();
    std::u32string decoded;
    while (p < end) {
        char32_t c;
        const char* next = decodeUtf8(p, end, c);
        FUZZ_CHECK(next > p && next - p <= 4 && next <= end);
        FUZZ_CHECK(c <= 0x1FFFFF);
        if (next - p == 1) {
            FUZZ_CHECK(c == char32_t(static_cast<unsigned char>(*p)));
        }
        decoded.push_back(c);
        p = next;
    }
    FUZZ_CHECK(utf8Length(input) == decoded.size());

    char32_t atEnd = 1;
    FUZZ_CHECK(decodeUtf8(end, end, atEnd) == end && atEnd == 0);

    std::u32string encodable;
    for (char32_t c : decoded) {
        if (c <= 0x10FFFF) {
            encodable.push_back(c);
        }
    }
    std::string encoded;
    appendUtf8(encoded, decoded);
    std::u32string again;
    for (const char *q = encoded.data(), *qEnd = q + encoded.size(); q < qEnd;) {
        char32_t c;
        q = decodeUtf8(q, qEnd, c);
        again.push_back(c);
    }
    FUZZ_CHECK(again == encodable);
    return 0;
}
