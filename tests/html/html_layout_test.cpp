#include "html/html_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "html/layout_rows.h"
#include "support/layout_cell.h"

namespace quillmoss {
namespace {

using test::cell8x16;
using test::errorRows;
using test::htmlPage;
using test::rowsOf;

constexpr RectT<int> page640 = {0, 0, 640, 480};

// Whole documents: the skeleton, what reaches the page, and the title.
struct DocumentCase {
    const char* name;
    std::string document;
    std::vector<std::string> rows;
    std::string title;  // empty for the error page

    friend void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }
};

class HtmlDocument : public testing::TestWithParam<DocumentCase> {};

TEST_P(HtmlDocument, LaysOutOrShowsTheErrorPage) {
    const DocumentCase& c = GetParam();
    FlatDocument doc = layoutHtml(c.document, page640, cell8x16);
    EXPECT_EQ(rowsOf(doc.text), c.rows);
    EXPECT_EQ(doc.title, c.title);
    EXPECT_TRUE(doc.url.empty());
    bool isError = doc.text.starts_with(U"Error parsing HTML content:\n");
    if (isError) {
        EXPECT_EQ(doc.bounds, page640);
        EXPECT_TRUE(doc.links.empty());
    } else {
        int rows = int(c.rows.size());
        EXPECT_EQ(doc.bounds, (RectT<int>{0, 0, 640, rows * 16}));
    }
}

const std::string head = "<head><title>T</title></head>";

INSTANTIATE_TEST_SUITE_P(
    Skeleton, HtmlDocument,
    testing::Values(
        DocumentCase{
            "Minimal", "<html><head><title>T</title></head><body>Hi</body></html>", {"Hi"}, "T"},
        DocumentCase{"TagNamesInAnyCase",
                     "<HTML><Head><TITLE>T</TITLE></HEAD><BODY>Hi</bOdY></hTmL>",
                     {"Hi"},
                     "T"},
        DocumentCase{
            "TextBetweenHeadAndBodyFlows", "<html>" + head + "x<body>y</body></html>", {"xy"}, "T"},
        DocumentCase{"OnlyTheTitleOfTheHeadShows",
                     "<html><head>junk<meta charset=\"utf-8\"><link rel=\"a\" href=\"b\">"
                     "<style>p { x: y }</style><title>T</title>more</head><body>y</body></html>",
                     {"y"},
                     "T"},
        DocumentCase{"TitleReferencesAreDecodedAfterTrimming",
                     "<html><head><title> &#32;&lt;Fish &amp; Chips&gt; &copy; &#x41;&amp&nbsp;\n"
                     "</title></head><body></body></html>",
                     {""},
                     " <Fish & Chips> \xC2\xA9 A&amp\xC2\xA0"},
        DocumentCase{"LastTitleRunCounts",
                     "<html><head><title>a<b>c</b></title></head><body></body></html>",
                     {""},
                     "c"},
        DocumentCase{
            "BlankTitle", "<html><head><title> \n </title></head><body>x</body></html>", {"x"}, ""},
        DocumentCase{"EmptyBodyWithComments",
                     "<html>" + head + "<body>\n  <!-- nothing -->\n\t</body></html>",
                     {""},
                     "T"},
        DocumentCase{"NothingAfterTheEndOfHtmlShows",
                     "<html>" + head + "<body>a</body></html>tail<p>more</p>",
                     {"a"},
                     "T"},
        DocumentCase{"ScriptContentsNeverShow",
                     "<html><head><script>document.title='<b>';</script><title>T</title></head>"
                     "<body><script type=\"x\">a<b</script>ok</body></html>",
                     {"ok"},
                     "T"},
        DocumentCase{
            "UpperCaseScriptIsPageText", htmlPage("<SCRIPT>var a</SCRIPT>"), {"var a"}, "T"}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Refused, HtmlDocument,
    testing::Values(
        DocumentCase{"NoHtmlEndTag", "<html>" + head + "<body>x</body>", errorRows("no html tag"),
                     ""},
        DocumentCase{"NoHtmlStartTag", head + "<body>x</body></html>", errorRows("no html tag"),
                     ""},
        DocumentCase{"UnclosedParagraphSwallowsTheEndTags", htmlPage("<p>x"),
                     errorRows("no html tag"), ""},
        DocumentCase{"UnclosedListSwallowsTheEndTags", htmlPage("<ul><li>x</li>"),
                     errorRows("no html tag"), ""},
        DocumentCase{"UnclosedAnchorSwallowsTheEndTags", htmlPage("<p><a href=\"u\">x</p>"),
                     errorRows("no html tag"), ""},
        DocumentCase{"BodyLeftOpen", "<html>" + head + "<body>x</html>", errorRows("no html tag"),
                     ""},
        DocumentCase{"NoHead", "<html><title>T</title><body>x</body></html>",
                     errorRows("no head tag"), ""},
        DocumentCase{"HeadNotClosed", "<html><head><title>T</title><body>x</body></html>",
                     errorRows("no html tag"), ""},
        DocumentCase{"NoTitleEvenWithACompleteBody", "<html><head></head><body>x</body></html>",
                     errorRows("no title tag"), ""},
        DocumentCase{"TitleOutsideHeadDoesNotCount",
                     "<html><head></head><body><title>T</title></body></html>",
                     errorRows("no title tag"), ""},
        DocumentCase{"NoBody", "<html>" + head + "</html>", errorRows("no body tag"), ""},
        DocumentCase{"ChecksStopAtTheFirstFailure", "<body>x</body>", errorRows("no html tag"), ""},
        DocumentCase{"RefusalAfterTheEndOfHtml", "<html>" + head + "<body>a</body></html> a < b",
                     errorRows("invalid name at index 60\n b"), ""},
        DocumentCase{"BareLessThanInBody", htmlPage("a < b"),
                     errorRows("invalid name at index 44\n b</body></html>"), ""},
        DocumentCase{"BodyOfOnlyLessThan", htmlPage("<"),
                     errorRows("invalid name at index 42\n</body></html>"), ""},
        DocumentCase{"OnlyLessThan", "<", errorRows("invalid name at index 1\n"), ""},
        DocumentCase{"UnterminatedComment", "<html>" + head + "<body>x<!-- </body></html>",
                     errorRows("no html tag"), ""},
        DocumentCase{"UnterminatedAttribute",
                     "<html>" + head + "<body><a href=\"x></a></body></html>",
                     errorRows("wrong string end at index 70\n"), ""},
        DocumentCase{"UnterminatedStartTag", "<html>" + head + "<body><p",
                     errorRows("bad start tag at index 43\n"), ""},
        DocumentCase{"UnterminatedEndTag", "<html>" + head + "<body></body",
                     errorRows("bad end tag at index 47\n"), ""},
        DocumentCase{"UnterminatedScript", "<html>" + head + "<body><script>x</body></html>",
                     errorRows("invalid string_view position"), ""},
        DocumentCase{"UnterminatedStyle", "<html><head><style>p{}</head></html>",
                     errorRows("invalid string_view position"), ""},
        // Excerpt bytes are decoded like page text.
        DocumentCase{"ExcerptIsDecoded", "<html>" + head + "<body>< \xC3\xA9 \xE9</body></html>",
                     errorRows("invalid name at index 42\n \xC3\xA9 \xC3\xA9</body></html>"), ""}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

TEST(HtmlErrorPage, DiscardsWhatWasLaidOutAndCoversTheRectangle) {
    FlatDocument doc =
        layoutHtml(htmlPage("<a href=\"u\">link</a> text <br/ >"), {0, 0, 300, 200}, cell8x16);
    EXPECT_EQ(doc.text,
              U"Error parsing HTML content:\nunexpected character at index 70\n/ ></body></html>");
    EXPECT_EQ(doc.bounds, (RectT<int>{0, 0, 300, 200}));
    EXPECT_TRUE(doc.links.empty());
    EXPECT_TRUE(doc.title.empty());
}

}  // namespace
}  // namespace quillmoss
