#include "doc/find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "app/page_view.h"
#include "app/shell.h"
#include "base/utf8.h"
#include "doc/installation.h"

namespace quillmoss {
namespace {

struct Step {
    bool backwards;
    std::uint64_t start;  // noMatch for none
};

TEST(FindInPage, StepsForwardsAndBackwardsThroughMatches) {
    struct {
        const char* name;
        std::u32string text;
        std::string query;
        std::vector<Step> steps;
    } cases[] = {
        {"forwards stops at the end, then starts again",
         U"xAbC abc",
         "abc",
         {{false, 1}, {false, 5}, {false, noMatch}, {false, 1}}},
        {"backwards starts at the end and wraps from 0",
         U"abc abc",
         "abc",
         {{true, 4}, {true, 0}, {true, 4}}},
        {"direction can change", U"ab ab ab", "ab", {{false, 0}, {false, 3}, {true, 0}}},
        {"only ASCII letters fold", U"\u00C9 \u00E9", "\xC3\xA9", {{false, 2}, {false, noMatch}}},
        {"query case folds too", U"abc", "ABC", {{false, 0}}},
        {"the query must fit", U"ab", "abc", {{false, noMatch}, {true, noMatch}}},
        {"empty page", U"", "a", {{true, noMatch}, {false, noMatch}}},
        {"a match at the very end", U"xxab", "ab", {{true, 2}, {false, noMatch}}},
    };
    for (const auto& c : cases) {
        docText = c.text;
        findQuery.clear();
        findStart = findEnd = noMatch;
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            findInPage(c.query, c.steps[k].backwards);
            EXPECT_EQ(findStart, c.steps[k].start) << c.name << ", step " << k;
            std::uint64_t expectedEnd =
                c.steps[k].start == noMatch ? noMatch : c.steps[k].start + utf8Length(c.query);
            EXPECT_EQ(findEnd, expectedEnd) << c.name << ", step " << k;
        }
    }
}

// The search as a plain scan of every position, to compare the page search
// with: the first match at or after `from`, or the last at or before it.
std::uint64_t naiveSearch(const std::u32string& text, const std::u32string& query,
                          std::uint64_t from, bool backwards) {
    auto fold = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; };
    auto matchesAt = [&](std::uint64_t p) {
        for (std::size_t k = 0; k < query.size(); ++k) {
            if (fold(text[p + k]) != fold(query[k])) {
                return false;
            }
        }
        return true;
    };
    if (query.empty() || query.size() > text.size()) {
        return noMatch;
    }
    std::uint64_t last = text.size() - query.size();
    if (backwards) {
        for (std::uint64_t p = std::min(from, last) + 1; p-- > 0;) {
            if (matchesAt(p)) {
                return p;
            }
        }
    } else {
        for (std::uint64_t p = from; p <= last; ++p) {
            if (matchesAt(p)) {
                return p;
            }
        }
    }
    return noMatch;
}

// From no match and from a match at every position of the text, in both
// directions, the page search lands where the plain scan does.
TEST(FindInPage, AgreesWithAPlainScanFromEveryPosition) {
    struct {
        std::u32string text;
        std::string query;
    } cases[] = {
        {U"aaaab", "aab"},
        {U"aabaabaaab", "aabaaab"},
        {U"abababab", "abab"},
        {U"aaaaaaa", "aaa"},
        {U"abcabcabd", "abcabd"},
        {U"abaXabaXabaYaba", "abaXabaY"},
        {U"xyzxy", "xy"},  // at both ends
        {U"ab", "ab"},     // the whole text
        {U"AaBaAb", "aab"},
        {U"aAaAb", "AAB"},
        {U"\u00C9\u00E9\u00E9\u00C9\u00E9", "\xC3\xA9\xC3\x89"},
        {U"a\nb a\nb", "a\nb"},
        {U"\U0001F600x\U0001F600\U0001F600x", "\xF0\x9F\x98\x80x"},
        {U"mississippi", "issip"},
        {U"mississippi", "zz"},
    };
    for (const auto& c : cases) {
        std::u32string query = decodeUtf8String(c.query);
        docText = c.text;
        for (bool backwards : {false, true}) {
            for (std::uint64_t s = 0; s <= c.text.size(); ++s) {
                std::uint64_t current = s == c.text.size() ? noMatch : s;
                std::uint64_t from = current == noMatch ? (backwards ? c.text.size() - 1 : 0)
                                     : !backwards       ? current + 1
                                     : current == 0     ? c.text.size() - 1
                                                        : current - 1;
                findQuery = c.query;
                findStart = current;
                findEnd = current == noMatch ? noMatch : current + query.size();
                findInPage(c.query, backwards);
                EXPECT_EQ(findStart, naiveSearch(c.text, query, from, backwards))
                    << c.query << (backwards ? " backwards" : " forwards") << " from " << s;
            }
        }
    }
}

TEST(FindInPage, NewQueryClearsTheMatchAndEmptyQueryFindsNothing) {
    docText = U"one two one";
    findInPage("one", false);
    findInPage("one", false);
    EXPECT_EQ(findStart, 8u);
    needsRedraw = false;
    findInPage("two", false);  // a new query starts from the top again
    EXPECT_EQ(findStart, 4u);
    EXPECT_EQ(findQuery, "two");
    needsRedraw = false;
    findInPage("", false);
    EXPECT_EQ(findStart, noMatch);
    EXPECT_EQ(findEnd, noMatch);
    EXPECT_TRUE(needsRedraw);
    EXPECT_EQ(findQuery, "");
}

TEST(FindInPage, CentresAMatchOutOfViewOnly) {
    cellWidth = 8;
    cellHeight = 16;
    viewportWidth = 640;
    viewportHeight = 480;
    std::u32string page;
    for (int row = 0; row < 100; ++row) {
        page += row == 50 ? U"needle\n" : row == 5 ? U"pin\n" : U"hay\n";
    }
    docText = page;
    scrollY = 0;
    findInPage("pin", false);
    EXPECT_EQ(scrollY, 0) << "visible: no scroll";
    findInPage("needle", false);
    EXPECT_EQ(scrollY, 50 * 16 - 240);
    // A match on the bottom row (where the status line is) counts as out of view.
    scrollY = 50 * 16 - 480 + 16;
    findStart = findEnd = noMatch;
    findQuery = "needle";
    findInPage("needle", false);
    EXPECT_EQ(scrollY, 50 * 16 - 240);
    // Near the top of a page taller than the window the centring stops at
    // the page's top; a page shorter than the window may still move down.
    docBounds = {0, 0, 640, 100 * 16};
    scrollY = 1000;
    findInPage("pin", false);
    EXPECT_EQ(scrollY, 0);
    docBounds = {0, 0, 640, 400};
    scrollY = 1000;
    findStart = findEnd = noMatch;
    findInPage("pin", false);
    EXPECT_EQ(scrollY, 5 * 16 - 240);
}

// A page taller than the int range, as 4096-pixel rows can make one: the
// match's row is as far down as a scroll position goes.
TEST(FindInPage, AMatchPastTheIntRangeScrollsToItsEnd) {
    cellHeight = 4096;
    viewportWidth = 640;
    viewportHeight = 480;
    docText = std::u32string(600000, U'\n') + U"needle";
    findInPage("needle", false);
    EXPECT_EQ(findStart, 600000u);
    EXPECT_EQ(scrollY, INT_MAX);
}

}  // namespace
}  // namespace quillmoss
