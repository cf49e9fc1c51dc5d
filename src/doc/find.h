#pragma once

#include <cstdint>

namespace quillmoss {

// The find match as a half-open range of indexes into the installed text;
// all ones (-1) in both when there is no match.
inline constexpr std::uint64_t noMatch = ~std::uint64_t(0);
extern std::uint64_t findStart;
extern std::uint64_t findEnd;

}  // namespace quillmoss
