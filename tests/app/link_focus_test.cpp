// Tests of moving the link focus.

#include "app/link_focus.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/fonts.h"
#include "app/shell.h"
#include "doc/find.h"
#include "doc/installation.h"

namespace quillmoss {
namespace {

// 100 rows of "row" with a link on every tenth row (rows 0, 10, ..., 90),
// viewed through a 640 x 480 window of 8 x 16 cells (30 rows).
class LinkFocus : public testing::Test {
  protected:
    void SetUp() override {
        statusFont = &font;
        cellWidth = 8;
        cellHeight = 16;
        viewportWidth = 640;
        viewportHeight = 480;
        for (int row = 0; row < 100; ++row) {
            if (row % 10 == 0) {
                docLinks.push_back(
                    {docText.size(), docText.size() + 3, "l" + std::to_string(row), ""});
            }
            docText += U"row\n";
        }
    }
    static std::uint64_t rowStart(int row) { return std::uint64_t(row) * 4; }

    FontAtlas font;  // the status font, which a focus change may ask for glyphs
};

TEST_F(LinkFocus, NoLinksChangesNothing) {
    docLinks.clear();
    needsRedraw = false;
    moveLinkFocus(false);
    moveLinkFocus(true);
    EXPECT_EQ(focusedLink, -1);
    EXPECT_FALSE(needsRedraw);
    EXPECT_EQ(scrollY, 0);
}

TEST_F(LinkFocus, StepsAndWrapsBothWays) {
    moveLinkFocus(false);
    EXPECT_EQ(focusedLink, 0);
    EXPECT_EQ(scrollY, 0);
    for (int i = 1; i < 10; ++i) {
        moveLinkFocus(false);
    }
    EXPECT_EQ(focusedLink, 9);
    EXPECT_EQ(scrollY, 90 * 16 - 240);
    moveLinkFocus(false);  // wraps to the first link and scrolls back up to it
    EXPECT_EQ(focusedLink, 0);
    EXPECT_EQ(scrollY, -240);
    moveLinkFocus(true);  // and back to the last
    EXPECT_EQ(focusedLink, 9);
}

TEST_F(LinkFocus, FirstTabPicksByViewport) {
    scrollY = 45 * 16;  // rows 45 to 74 are visible
    moveLinkFocus(false);
    EXPECT_EQ(focusedLink, 5) << "the first link visible or below";
    EXPECT_EQ(scrollY, 45 * 16) << "visible: no scroll";

    focusedLink = -1;
    moveLinkFocus(true);
    EXPECT_EQ(focusedLink, 7) << "the last link visible or above";

    // Scrolled past the end: nothing visible, nothing below; Tab takes link 0.
    focusedLink = -1;
    scrollY = 5000;
    moveLinkFocus(false);
    EXPECT_EQ(focusedLink, 0);
    EXPECT_EQ(scrollY, -240);

    // Scrolled above the top: Shift+Tab finds nothing above and takes the last.
    focusedLink = -1;
    scrollY = -2000;
    moveLinkFocus(true);
    EXPECT_EQ(focusedLink, 9);
    EXPECT_EQ(scrollY, 90 * 16 - 240);
}

TEST_F(LinkFocus, FirstTabAfterAFindStartsFromTheMatch) {
    findStart = rowStart(30);  // the match starts exactly where link 3 does
    findEnd = findStart + 3;
    moveLinkFocus(false);
    EXPECT_EQ(focusedLink, 3) << "the first link that ends after the match start";
    focusedLink = -1;
    moveLinkFocus(true);
    EXPECT_EQ(focusedLink, 2) << "the last link that ends before the match start";

    // A link ending exactly where the match starts is not before it.
    findStart = docLinks[4].end;
    focusedLink = -1;
    moveLinkFocus(true);
    EXPECT_EQ(focusedLink, 3);
}

TEST_F(LinkFocus, LinkOnTheBottomRowIsScrolledToTheMiddle) {
    scrollY = 10 * 16 - 480 + 16;  // row 10 is the window's bottom row
    focusedLink = 0;
    moveLinkFocus(false);
    EXPECT_EQ(focusedLink, 1);
    EXPECT_EQ(scrollY, 10 * 16 - 240);
}

TEST_F(LinkFocus, LinkPastTheTextIsFocusedWithoutScrolling) {
    docLinks.push_back({docText.size() + 5, docText.size() + 6, "ghost", ""});
    focusedLink = 9;
    scrollY = 123;
    needsRedraw = false;
    moveLinkFocus(false);
    EXPECT_EQ(focusedLink, 10);
    EXPECT_EQ(scrollY, 123);
    EXPECT_FALSE(needsRedraw);
}

TEST_F(LinkFocus, LinkPastTheIntRangeScrollsToItsEnd) {
    cellHeight = 4096;
    docText = std::u32string(600000, U'\n') + U"far";
    docLinks = {{600000, 600003, "far", ""}};
    moveLinkFocus(false);
    EXPECT_EQ(focusedLink, 0);
    EXPECT_EQ(scrollY, INT_MAX);
}

}  // namespace
}  // namespace quillmoss
