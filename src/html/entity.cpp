// Decoding of character references.

#include "html/entity.h"

#include <algorithm>
#include <cstdint>

#include "base/ascii.h"
#include "base/utf8.h"
#include "html/entity_table.h"

namespace quillmoss {

namespace {

constexpr std::size_t maxDigits = 10;

int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isNameByte(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bounds the look-ahead for a ';' after a name.
std::size_t longestName() {
    static const std::size_t longest =
        std::max_element(namedReferences.begin(), namedReferences.end(),
                         [](const NamedReference& a, const NamedReference& b) {
                             return a.name.size() < b.name.size();
                         })
            ->name.size();
    return longest;
}

DecodedEntity decodeName(std::string_view bytes) {
    std::size_t limit = std::min(bytes.size(), longestName() + 1);
    std::size_t i = 1;
    while (i < limit && isNameByte(bytes[i])) {
        ++i;
    }
    if (i == bytes.size() || bytes[i] != ';') {
        return {};
    }
    const NamedReference* named = findNamedReference(bytes.substr(1, i - 1));
    if (!named) {
        return {};
    }
    return {true, named->first, named->second, i + 1};
}

// From "&#": only a ';' right after at most ten digits ends the reference,
// so the look-ahead stays short however long the text is.
DecodedEntity decodeNumber(std::string_view bytes) {
    bool hex = bytes.size() > 2 && (bytes[2] == 'x' || bytes[2] == 'X');
    std::size_t first = hex ? 3 : 2;
    int base = hex ? 16 : 10;
    std::uint64_t value = 0;
    std::size_t i = first;
    while (i < bytes.size() && i - first < maxDigits) {
        int digit = hex ? hexValue(bytes[i]) : isDigit(bytes[i]) ? bytes[i] - '0' : -1;
        if (digit < 0) {
            break;
        }
        value = value * std::uint64_t(base) + std::uint64_t(digit);
        ++i;
    }
    if (i == bytes.size() || bytes[i] != ';' || (hex && i == first)) {
        return {};
    }
    bool valid = value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    return {true, valid ? char32_t(value) : U'\uFFFD', 0, i + 1};
}

}  // namespace

DecodedEntity decodeEntity(std::string_view bytes) {
    if (bytes.size() < 2 || bytes[0] != '&') {
        return {};
    }
    return bytes[1] == '#' ? decodeNumber(bytes) : decodeName(bytes);
}

std::string decodeReferences(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t from = 0;
    for (std::size_t amp = bytes.find('&'); amp != std::string_view::npos;
         amp = bytes.find('&', amp)) {
        DecodedEntity entity = decodeEntity(bytes.substr(amp));
        if (!entity.found) {
            ++amp;
            continue;
        }
        out.append(bytes.substr(from, amp - from));
        const char32_t decoded[] = {entity.first, entity.second};
        appendUtf8(out, std::u32string_view(decoded, entity.second != 0 ? 2 : 1));
        amp += entity.length;
        from = amp;
    }
    out.append(bytes.substr(from));
    return out;
}

}  // namespace quillmoss
