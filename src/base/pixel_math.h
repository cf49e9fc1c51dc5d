#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quillmoss {

// Pixel positions are ints, but a long row, a tall page or a big cell can
// take a sum past the int range. Such a sum stays at the end of the range it
// passed: it is far off screen either way, comparisons with anything on the
// screen come out as they would, and every sum that fits is unchanged.
inline int clampToInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

inline int saturatingAdd(int a, int b) {
    return clampToInt(std::int64_t(a) + b);
}

}  // namespace quillmoss
