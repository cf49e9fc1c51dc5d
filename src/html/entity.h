#pragma once

// The character references that pre and code decode.

#include <cstddef>
#include <string_view>

namespace quillmoss {

struct DecodedEntity {
    bool found = false;
    char32_t character = 0;
    std::size_t length = 0;  // bytes of the reference, through its ';'
};

// The character reference at the start of bytes (which run from a '&' to the
// end of the text run): "&amp;", "&gt;", "&lt;", "&quot;", or '&', '#', up to
// ten decimal digits and ';' for that code point (none for 0; U+FFFD for a
// surrogate or a value past U+10FFFF). Names are case-sensitive; nothing else
// is a reference.
DecodedEntity decodeEntity(std::string_view bytes);

struct DecodedCharacter {
    char32_t character = 0;
    std::size_t length = 0;
};

// The first character of a non-empty run for pre and code: a reference
// decoded, anything else decoded as UTF-8 (leniently, like all page text).
DecodedCharacter nextCharacter(std::string_view bytes);

}  // namespace quillmoss
