#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quillmoss {

// A set of byte values for the scans that cut lines and words, tested with
// one table lookup per byte (std::string_view::find_first_of searches the set
// with a call of its own for every byte of the text).
struct ByteSet {
    std::array<bool, 256> members{};
};

constexpr ByteSet byteSet(std::string_view bytes) {
    ByteSet set;
    for (char b : bytes) {
        set.members[static_cast<unsigned char>(b)] = true;
    }
    return set;
}

// The first position at or after `from` whose byte is in (or, for
// findFirstNotOf, not in) the set; npos for none.
inline std::size_t findFirstOf(std::string_view s, const ByteSet& set, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (set.members[static_cast<unsigned char>(s[i])]) {
            return i;
        }
    }
    return std::string_view::npos;
}

inline std::size_t findFirstNotOf(std::string_view s, const ByteSet& set, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (!set.members[static_cast<unsigned char>(s[i])]) {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace quillmoss
