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

// Moves the match to the next (or previous) occurrence of a UTF-8 query in
// docText after (or before) the current match, ignoring the case of ASCII
// letters only; none when there is no such occurrence. A new query becomes
// findQuery and starts from the top (or the bottom); forwards stops at the
// end, backwards wraps from 0 to the end. True when it searched: the query is
// not empty.
bool moveFindMatch(const std::string& query, bool backwards);

}  // namespace quillmoss
