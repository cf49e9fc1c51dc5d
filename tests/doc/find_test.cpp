#include "doc/find.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/shell.h"
#include "doc/installation.h"
#include "doc/utf8.h"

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
