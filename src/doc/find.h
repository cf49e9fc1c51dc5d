#pragma once

#include <cstdint>
#include <string>

namespace quillmoss {

// The find match as a half-open range of indexes into the installed text;
// all ones (-1) in both when there is no match. Every relayout clears it.
inline constexpr std::uint64_t noMatch = ~std::uint64_t(0);
extern std::uint64_t findStart;
extern std::uint64_t findEnd;

// The last query, kept across pages for repeating the search.
extern std::string findQuery;

// Finds the next (or previous) occurrence of a UTF-8 query in docText after
// (or before) the current match, ignoring the case of ASCII letters only, and
// centres it vertically when it is out of view. A new query starts from the
// top (or the bottom); forwards stops at the end, backwards wraps from 0 to
// the end.
void findInPage(const std::string& query, bool backwards);

}  // namespace quillmoss
