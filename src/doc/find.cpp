// Finding text in the installed page.

#include "doc/find.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "doc/installation.h"

namespace quillmoss {

std::uint64_t findStart = noMatch;
std::uint64_t findEnd = noMatch;
std::string findQuery;

namespace {

char32_t fold(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

std::u32string foldedQuery(const std::string& query) {
    std::u32string out = decodeUtf8String(query);
    std::transform(out.begin(), out.end(), out.begin(), fold);
    return out;
}

// The longest proper border of each prefix of the query (the
// Knuth-Morris-Pratt table), so a search never looks at a text cell twice.
std::vector<std::size_t> borders(const std::u32string& query) {
    std::vector<std::size_t> border(query.size(), 0);
    for (std::size_t i = 1, k = 0; i < query.size(); ++i) {
        while (k > 0 && query[i] != query[k]) {
            k = border[k - 1];
        }
        if (query[i] == query[k]) {
            ++k;
        }
        border[i] = k;
    }
    return border;
}

// The first match at or after `from` (forwards) or at or before it
// (backwards), or noMatch; the query is folded already. Backwards searches the
// reversed text for the reversed query, which ends its first match at the
// last position at or before `from`.
std::uint64_t search(std::u32string query, std::uint64_t from, bool backwards) {
    if (query.empty() || query.size() > docText.size()) {
        return noMatch;
    }
    std::uint64_t last = docText.size() - query.size();  // the last position a match fits
    if (backwards) {
        std::reverse(query.begin(), query.end());
    } else if (from > last) {
        return noMatch;
    }
    std::vector<std::size_t> border = borders(query);
    std::uint64_t count = backwards ? std::min(from, last) + query.size() : docText.size() - from;
    std::size_t matched = 0;
    for (std::uint64_t step = 0; step < count; ++step) {
        std::uint64_t i = backwards ? std::min(from, last) + query.size() - 1 - step : from + step;
        char32_t c = fold(docText[i]);
        while (matched > 0 && c != query[matched]) {
            matched = border[matched - 1];
        }
        if (c == query[matched] && ++matched == query.size()) {
            return backwards ? i : i + 1 - query.size();
        }
    }
    return noMatch;
}

}  // namespace

bool moveFindMatch(const std::string& query, bool backwards) {
    if (query != findQuery) {
        findStart = findEnd = noMatch;
        findQuery = query;
    }
    if (findQuery.empty()) {
        return false;
    }
    std::uint64_t from;
    if (findStart == noMatch) {
        from = backwards ? docText.size() - 1 : 0;
    } else if (!backwards) {
        from = findStart + 1;
    } else {
        from = findStart == 0 ? docText.size() - 1 : findStart - 1;
    }
    std::u32string folded = foldedQuery(findQuery);
    std::uint64_t match = docText.empty() ? noMatch : search(folded, from, backwards);
    if (match == noMatch) {
        findStart = findEnd = noMatch;
    } else {
        findStart = match;
        findEnd = match + folded.size();
    }
    return true;
}

}  // namespace quillmoss
