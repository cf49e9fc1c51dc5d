// The lenient UTF-8 decoder and the strict encoder of the browser.

#include "base/utf8.h"

namespace quillmoss {

namespace {

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the sequence that starts at p, or 1 when p does not start a
// complete, well-formed one.
int sequenceLength(const unsigned char* p, const unsigned char* end) {
    std::ptrdiff_t left = end - p;
    unsigned char lead = p[0];
    if ((lead & 0xE0) == 0xC0 && left >= 2 && isContinuation(p[1])) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0 && left >= 3 && isContinuation(p[1]) && isContinuation(p[2])) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0 && left >= 4 && isContinuation(p[1]) && isContinuation(p[2]) &&
        isContinuation(p[3])) {
        return 4;
    }
    return 1;
}

// True when the four code points from p on are all ASCII.
bool fourAscii(const char32_t* p) {
    return (p[0] | p[1] | p[2] | p[3]) < 0x80;
}

}  // namespace

const char* decodeUtf8(const char* p, const char* end, char32_t& codePoint) {
    if (p >= end) {
        codePoint = 0;
        return end;
    }
    auto* u = reinterpret_cast<const unsigned char*>(p);
    auto* uEnd = reinterpret_cast<const unsigned char*>(end);
    int length = u[0] < 0x80 ? 1 : sequenceLength(u, uEnd);
    switch (length) {
        case 2:
            codePoint = (char32_t(u[0] & 0x1F) << 6) | (u[1] & 0x3F);
            break;
        case 3:
            codePoint =
                (char32_t(u[0] & 0x0F) << 12) | (char32_t(u[1] & 0x3F) << 6) | (u[2] & 0x3F);
            break;
        case 4:
            codePoint = (char32_t(u[0] & 0x07) << 18) | (char32_t(u[1] & 0x3F) << 12) |
                        (char32_t(u[2] & 0x3F) << 6) | (u[3] & 0x3F);
            break;
        default:
            codePoint = u[0];
            break;
    }
    return p + length;
}

std::u32string decodeUtf8String(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (const char *p = bytes.data(), *end = p + bytes.size(); p < end;) {
        char32_t c;
        p = decodeUtf8(p, end, c);
        out.push_back(c);
    }
    return out;
}

std::size_t utf8Length(std::string_view bytes) {
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    auto* end = p + bytes.size();
    std::size_t count = 0;
    while (p < end) {
        p += *p < 0x80 ? 1 : sequenceLength(p, end);
        ++count;
    }
    return count;
}

void appendUtf8(std::string& out, std::u32string_view text) {
    // Sized once and written in place, four ASCII code points at a time where
    // it can: a page's text is millions of code points, nearly all ASCII.
    const char32_t* begin = text.data();
    const char32_t* end = begin + text.size();
    std::size_t bytes = text.size();
    for (const char32_t* c = begin; c < end;) {
        if (end - c >= 4 && fourAscii(c)) {
            c += 4;
            continue;
        }
        if (*c >= 0x80) {
            bytes += *c < 0x800 ? 1 : *c < 0x10000 ? 2 : *c <= 0x10FFFF ? 3 : std::size_t(-1);
        }
        ++c;
    }
    std::size_t start = out.size();
    out.resize(start + bytes);
    char* p = out.data() + start;
    for (const char32_t* c = begin; c < end; ++c) {
        if (end - c >= 4 && fourAscii(c)) {
            p[0] = char(c[0]);
            p[1] = char(c[1]);
            p[2] = char(c[2]);
            p[3] = char(c[3]);
            p += 4;
            c += 3;
        } else if (*c < 0x80) {
            *p++ = char(*c);
        } else if (*c < 0x800) {
            *p++ = char(0xC0 | (*c >> 6));
            *p++ = char(0x80 | (*c & 0x3F));
        } else if (*c < 0x10000) {
            *p++ = char(0xE0 | (*c >> 12));
            *p++ = char(0x80 | ((*c >> 6) & 0x3F));
            *p++ = char(0x80 | (*c & 0x3F));
        } else if (*c <= 0x10FFFF) {
            *p++ = char(0xF0 | (*c >> 18));
            *p++ = char(0x80 | ((*c >> 12) & 0x3F));
            *p++ = char(0x80 | ((*c >> 6) & 0x3F));
            *p++ = char(0x80 | (*c & 0x3F));
        }
    }
}

namespace {

// The range the byte at position k (1 to 3) of a sequence led by lead must
// lie in to be well-formed; the first continuation byte narrows the range for
// the leads that would allow over-long forms, surrogates or values past
// U+10FFFF.
bool continues(unsigned char lead, int k, unsigned char b) {
    if (k == 1) {
        switch (lead) {
            case 0xE0:
                return b >= 0xA0 && b <= 0xBF;
            case 0xED:
                return b >= 0x80 && b <= 0x9F;
            case 0xF0:
                return b >= 0x90 && b <= 0xBF;
            case 0xF4:
                return b >= 0x80 && b <= 0x8F;
            default:
                break;
        }
    }
    return isContinuation(b);
}

int wellFormedLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::string displayableUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        int length = wellFormedLength(lead);
        int k = 1;
        while (k < length && i + std::size_t(k) < bytes.size() &&
               continues(lead, k, static_cast<unsigned char>(bytes[i + std::size_t(k)]))) {
            ++k;
        }
        if (length == 0 || k < length) {
            // One replacement for the longest start of a sequence that was
            // still well-formed, or for the single byte that began none.
            out += "\xEF\xBF\xBD";
            i += std::size_t(length == 0 ? 1 : k);
            continue;
        }
        char32_t c;
        decodeUtf8(bytes.data() + i, bytes.data() + bytes.size(), c);
        if (!isControl(c)) {
            out.append(bytes.substr(i, std::size_t(length)));
        }
        i += std::size_t(length);
    }
    return out;
}

}  // namespace quillmoss
