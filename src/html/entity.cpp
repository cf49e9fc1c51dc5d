// Decoding of character references and of the characters of pre and code.

#include "html/entity.h"

#include <array>
#include <cstdint>

#include "doc/utf8.h"

namespace quillmoss {

namespace {

struct NamedEntity {
    std::string_view reference;
    char32_t character;
};

constexpr std::array<NamedEntity, 4> namedEntities = {{
    {"&amp;", U'&'},
    {"&gt;", U'>'},
    {"&lt;", U'<'},
    {"&quot;", U'"'},
}};

constexpr std::size_t maxDigits = 10;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

DecodedEntity decodeEntity(std::string_view bytes) {
    if (bytes.empty() || bytes[0] != '&') {
        return {};
    }
    for (const NamedEntity& entity : namedEntities) {
        if (bytes.starts_with(entity.reference)) {
            return {true, entity.character, entity.reference.size()};
        }
    }
    if (!bytes.starts_with("&#")) {
        return {};
    }
    // Only a ';' right after at most ten digits ends a numeric reference, so
    // the look-ahead stays short however long the run is.
    std::uint64_t value = 0;
    std::size_t i = 2;
    while (i < bytes.size() && i - 2 < maxDigits && isDigit(bytes[i])) {
        value = value * 10 + std::uint64_t(bytes[i] - '0');
        ++i;
    }
    if (i == bytes.size() || bytes[i] != ';') {
        return {};
    }
    bool valid = value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    return {true, valid ? char32_t(value) : U'\uFFFD', i + 1};
}

DecodedCharacter nextCharacter(std::string_view bytes) {
    if (DecodedEntity entity = decodeEntity(bytes); entity.found) {
        return {entity.character, entity.length};
    }
    char32_t c;
    const char* next = decodeUtf8(bytes.data(), bytes.data() + bytes.size(), c);
    return {c, std::size_t(next - bytes.data())};
}

}  // namespace quillmoss
