#pragma once

// Character references: how a page writes a character by name or number.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmoss {

struct DecodedEntity {
    bool found = false;
    char32_t first = 0;
    char32_t second = 0;     // 0 when the reference stands for one code point
    std::size_t length = 0;  // bytes of the reference, through its ';'
};

// The character reference at the start of bytes (which run from a '&' to the
// end of the text): '&', a name of the HTML table (case-sensitive) and ';';
// or "&#", up to ten decimal digits and ';'; or "&#x" (or "&#X"), one to ten
// hexadecimal digits and ';'. A number gives that code point, U+FFFD for a
// surrogate or a value past U+10FFFF; "&#;" gives U+0000. Without its ';',
// or with a name the table does not hold, nothing is a reference.
DecodedEntity decodeEntity(std::string_view bytes);

// The bytes with every reference replaced by the UTF-8 of what it stands for
// (U+0000 as a zero byte); everything else is copied as it is, so the lenient
// reading of the other bytes does not change.
std::string decodeReferences(std::string_view bytes);

}  // namespace quillmoss
