// Finding text in the installed page.

#include "doc/find.h"

#include <algorithm>

#include "app/shell.h"
#include "doc/document_index.h"
#include "doc/grid.h"
#include "doc/installation.h"
#include "doc/utf8.h"

namespace quillmoss {

std::uint64_t findStart = noMatch;
std::uint64_t findEnd = noMatch;
std::string findQuery;

namespace {

char32_t fold(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

bool matchesAt(const std::u32string& text, const std::u32string& query, std::size_t p) {
    for (std::size_t k = 0; k < query.size(); ++k) {
        if (fold(text[p + k]) != query[k]) {
            return false;
        }
    }
    return true;
}

std::u32string foldedQuery(const std::string& query) {
    std::u32string out = decodeUtf8String(query);
    std::transform(out.begin(), out.end(), out.begin(), fold);
    return out;
}

// The first match at or after `from` (forwards) or at or before it
// (backwards), or noMatch.
std::uint64_t search(const std::u32string& query, std::uint64_t from, bool backwards) {
    if (query.size() > docText.size()) {
        return noMatch;
    }
    std::uint64_t last = docText.size() - query.size();  // the last position a match fits
    if (backwards) {
        for (std::uint64_t p = std::min(from, last) + 1; p-- > 0;) {
            if (matchesAt(docText, query, p)) {
                return p;
            }
        }
    } else {
        for (std::uint64_t p = from; p <= last; ++p) {
            if (matchesAt(docText, query, p)) {
                return p;
            }
        }
    }
    return noMatch;
}

}  // namespace

void findInPage(const std::string& query, bool backwards) {
    if (query != findQuery) {
        findStart = findEnd = noMatch;
        needsRedraw = true;
        findQuery = query;
    }
    if (findQuery.empty()) {
        return;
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
        scrollCellIntoView(cellPoint(documentIndex().rows, match));
    }
    needsRedraw = true;
}

}  // namespace quillmoss
