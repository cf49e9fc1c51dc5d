#include "doc/installation.h"

#include <gtest/gtest.h>

#include "app/page_view.h"
#include "app/shell.h"
#include "doc/document_index.h"
#include "doc/find.h"
#include "nav/page_state.h"

namespace quillmoss {
namespace {

void setPage(std::string url, std::string contentType, std::string body) {
    pageState.url = std::move(url);
    pageState.contentType = std::move(contentType);
    pageState.body = std::move(body);
}

void install() {
    needsLayout = true;
    installDocument();
}

TEST(InstallDocument, OnlyRunsWhenAsked) {
    setPage("a.txt", "text/plain", "abc");
    installDocument();
    EXPECT_TRUE(docText.empty());
    EXPECT_TRUE(docUrl.empty());
}

TEST(InstallDocument, LaysOutThePageAndFallsBackToTheUrlAsTitle) {
    cellHeight = 16;
    viewportWidth = 600;
    viewportHeight = 400;
    setPage("notes.txt", "text/plain", "one http://h/\ntwo\n");
    focusedLink = 0;
    findStart = 1;
    findEnd = 2;
    needsRedraw = false;
    install();
    EXPECT_FALSE(needsLayout);
    EXPECT_TRUE(needsRedraw);
    EXPECT_EQ(docText, U"one http://h/\ntwo\n");
    EXPECT_EQ(docBounds, (RectT<int>{0, 0, 600, 32}));
    EXPECT_EQ(docUrl, "notes.txt");
    EXPECT_EQ(docTitle, "notes.txt");
    ASSERT_EQ(docLinks.size(), 1u);
    EXPECT_EQ(docLinks[0].target, "http://h/");
    EXPECT_EQ(focusedLink, -1);
    EXPECT_EQ(findStart, noMatch);
    EXPECT_EQ(findEnd, noMatch);
    EXPECT_EQ(layoutHeight, 400);
}

TEST(InstallDocument, UnknownTypeGivesAnEmptyPageAndReplacesTheOldOne) {
    setPage("a.txt", "", "old text http://x/");
    install();
    ASSERT_FALSE(docLinks.empty());
    setPage("http://h/data.bin", "application/octet-stream", "bytes");
    install();
    EXPECT_TRUE(docText.empty());
    EXPECT_TRUE(docLinks.empty());
    EXPECT_EQ(docBounds, (RectT<int>{}));
    EXPECT_EQ(docTitle, "http://h/data.bin");
}

TEST(InstallDocument, HtmlPageTakesItsTitleAndScrollsToTheFragment) {
    cellWidth = 8;
    cellHeight = 16;
    viewportWidth = 640;
    viewportHeight = 480;
    setPage("http://127.0.0.1/doc.html#part2", "text/html; charset=utf-8",
            "<html><head><title>Doc</title></head><body>"
            "<a name=\"part1\">One</a><br><br><br><br><br>"
            "<a name=\"part2\" href=\"#part2\">Two</a>"
            "</body></html>");
    install();
    EXPECT_EQ(docTitle, "Doc");
    ASSERT_EQ(docLinks.size(), 2u);
    EXPECT_EQ(docLinks[1].anchor, "part2");
    EXPECT_EQ(scrollY, 5 * 16);
    EXPECT_EQ(docBounds, (RectT<int>{0, 0, 640, 6 * 16}));

    // Laid out again as the same page (zoom, ":page", full screen): the
    // rows being read stay; stored anew (a reload, history), the fragment
    // scrolls again.
    scrollY = 16;
    install();
    EXPECT_EQ(scrollY, 16);
    newPageStored = true;
    install();
    EXPECT_EQ(scrollY, 5 * 16);
}

TEST(InstallDocument, BrokenHtmlShowsTheErrorPageOverTheViewport) {
    viewportWidth = 600;
    viewportHeight = 400;
    setPage("page.html", "text/html", "<html><p>");
    install();
    EXPECT_EQ(docText, U"Error parsing HTML content:\nno html tag");
    EXPECT_EQ(docBounds, (RectT<int>{0, 0, 600, 400}));
    EXPECT_EQ(docTitle, "page.html");
}

TEST(InstallDocument, CapsTheLayoutWidthAtTheColumnLimit) {
    cellWidth = 8;
    struct {
        int maxColumns;
        int viewport;
        int layout;
    } cases[] = {
        {80, 1000, 640}, {80, 600, 600}, {0, 1000, 1000}, {80, 640, 640}, {1 << 30, 1000, 1000}};
    for (const auto& c : cases) {
        maxColumns = c.maxColumns;
        viewportWidth = c.viewport;
        install();
        EXPECT_EQ(layoutWidth, c.layout) << c.maxColumns << " " << c.viewport;
    }
}

// What a layout pass leaves for the painter, the focus and find.
struct ViewResult {
    RectT<int> bounds;
    std::string url;
    std::string title;
    std::u32string text;
    std::vector<Link> links;
    int layoutWidth, layoutHeight, scrollY, focusedLink;
    std::uint64_t findStart, findEnd;
    bool needsRedraw;

    bool operator==(const ViewResult&) const = default;
};

ViewResult viewResult() {
    return {docBounds,    docUrl,  docTitle,    docText,   docLinks, layoutWidth,
            layoutHeight, scrollY, focusedLink, findStart, findEnd,  needsRedraw};
}

// A focus, a find match and a scroll position for the next pass to reset.
void touchView() {
    focusedLink = 0;
    findStart = 1;
    findEnd = 2;
    scrollY = 48;
    needsRedraw = false;
}

// A resize lays the page out again only when the layout rectangle's width,
// or the height of a page whose bounds are the rectangle, changes; either
// way the view ends as a full layout pass leaves it.
TEST(FitToViewport, LaysOutAgainOnlyWhenTheLayoutWouldChange) {
    const std::string fragmentPage =
        "<html><head><title>Doc</title></head><body>"
        "<a name=\"part1\">One</a><br><br><br><br><br>"
        "<a name=\"part2\" href=\"#part2\">Two</a>"
        "</body></html>";
    struct {
        const char* name;
        std::string url;
        std::string body;
        int fromWidth, fromHeight, toWidth, toHeight;
        int cellHeightAfter;
        bool laysOut;
    } cases[] = {
        {"wider than the column cap both times", "notes.txt", "one http://h/\ntwo\n", 1000, 480,
         1200, 700, 16, false},
        {"only the height changes", "notes.txt", "one\ntwo\n", 600, 480, 600, 300, 16, false},
        {"the capped width changes", "notes.txt", "one\ntwo\n", 600, 480, 500, 480, 16, true},
        {"the cap is reached", "notes.txt", "one\ntwo\n", 600, 480, 900, 480, 16, true},
        {"the cell changed meanwhile", "notes.txt", "one\ntwo\n", 900, 480, 900, 480, 20, true},
        {"a fragment page keeps its rows", "http://127.0.0.1/doc.html#part2", fragmentPage, 800,
         480, 900, 200, 16, false},
        {"the error page follows the height", "page.html", "<html><p>", 800, 480, 800, 300, 16,
         true},
        {"the error page keeps its height", "page.html", "<html><p>", 800, 480, 900, 480, 16,
         false},
    };
    for (const auto& c : cases) {
        cellWidth = 8;
        cellHeight = 16;
        maxColumns = 80;
        viewportWidth = c.fromWidth;
        viewportHeight = c.fromHeight;
        setPage(c.url, c.body.starts_with("<html") ? "text/html" : "text/plain", c.body);
        install();
        touchView();
        const char32_t* laidOutText = docText.data();
        viewportWidth = c.toWidth;
        viewportHeight = c.toHeight;
        cellHeight = c.cellHeightAfter;
        fitToViewport();
        EXPECT_EQ(needsLayout, c.laysOut) << c.name;
        installDocument();
        EXPECT_EQ(docText.data() != laidOutText, c.laysOut) << c.name;
        ViewResult fitted = viewResult();
        touchView();
        install();
        EXPECT_EQ(fitted, viewResult()) << c.name;
    }
}

TEST(ScrollToFragment, ScrollsToTheRowOfTheFirstLinkWithThatAnchor) {
    cellHeight = 16;
    docText = U"r0\nr1\nr2\nr3\nr4\nr5 x\nr6\n";
    std::uint64_t sixthRow = docText.find(U"x");
    struct {
        const char* url;
        std::vector<Link> links;
        int scrollY;  // 7 when unchanged
    } cases[] = {
        {"http://h/p#part2", {{0, 1, "", "part1"}, {sixthRow, sixthRow + 1, "", "part2"}}, 5 * 16},
        {"http://h/p#part2", {{sixthRow, sixthRow + 1, "", "part2"}, {0, 1, "", "part2"}}, 5 * 16},
        // Only the first equal link counts, even when it lies past the text.
        {"http://h/p#part2", {{999, 1000, "", "part2"}, {0, 1, "", "part2"}}, 7},
        {"http://h/p#Part2", {{0, 1, "", "part2"}}, 7},   // byte-exact
        {"http://h/p#a%20b", {{3, 4, "", "a%20b"}}, 16},  // not percent-decoded
        {"http://h/p", {{3, 4, "", ""}}, 7},              // no fragment
        {"notes.txt#part2", {{3, 4, "", "part2"}}, 7},    // a path does not parse
    };
    for (const auto& c : cases) {
        docUrl = c.url;
        docLinks = c.links;
        indexDocument();  // links of the same count may reuse the list's buffer
        scrollY = 7;
        scrollToFragment();
        EXPECT_EQ(scrollY, c.scrollY) << c.url;
    }
}

}  // namespace
}  // namespace quillmoss
