/*
 * Runs small HTML bodies through layoutHtml and compares the text rows, the recorded links and the
 * document bounds with written-out expectations. The cases are data: each suite instantiation
 * feeds its ElementCase values to the one parameterized test body, which wraps the body in a page,
 * lays it out at the case's width and splits the text into rows. Widths are counted in cells and
 * turned into pixels only at the layout call. A separate test at the end checks the markers of
 * ordered lists, first by calling itemMarker directly and then through a laid-out list.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "html/html_layout.h"
#include "html/layout_rows.h"
#include "html/list_elements.h"
#include "support/layout_cell.h"

namespace quillmoss {
namespace {

using test::cell8x16;
using test::htmlPage;
using test::rowsOf;

// Body content, laid out 80 cells wide (or as given) with 8 x 16 cells: the
// body's own elements, flowing text, and each element handler.
struct ElementCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its instantiation.
    const char* name;
    std::string body;
    // Expected rows as UTF-8, without their line feeds. An empty string is a real row: a leading
    // one means that the text begins with a line feed, a trailing one that it ends with one.
    std::vector<std::string> rows;
    // Start, end, target and name of each link, in the order the layout records them. The offsets
    // are half-open and count code points of the whole text, a line feed being one: in "\n* a" the
    // item's text is 3 to 4. A case that leaves this out asserts that no link is recorded.
    std::vector<Link> links = {};
    // Row width in cells. It follows the links, so a case that sets a width without expecting
    // links has to write {} for them first.
    int columns = 80;

    // GoogleTest finds this overload by argument-dependent lookup and prints the case's name
    // instead of a dump of the object's bytes.
    friend void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }
};

// Needs no state of its own. Sharing one fixture lets each instantiation below, one per group of
// elements, run the same test body.
class Element : public testing::TestWithParam<ElementCase> {};

TEST_P(Element, RowsAndLinks) {
    const ElementCase& c = GetParam();
    // Cells are 8 pixels wide, so 10 columns become 640 / 8 = 80 pixels only in the sense of 10 *
    // 8; the 480 is the height of the area passed in and does not limit the number of rows.
    FlatDocument doc = layoutHtml(htmlPage(c.body), {0, 0, c.columns * 8, 480}, cell8x16);
    std::vector<std::string> rows = rowsOf(doc.text);
    EXPECT_EQ(rows, c.rows);
    // Order matters here: a link is recorded when it ends, so an inner link or image comes before
    // the anchor around it.
    EXPECT_EQ(doc.links, c.links);
    // The width is the one passed in, but the height follows the text: 3 rows give 48 pixels, not
    // 480. An empty row counts like a filled one.
    EXPECT_EQ(doc.bounds, (RectT<int>{0, 0, c.columns * 8, int(rows.size()) * 16}));
}

// Name generator passed as the last argument of each instantiation. Two suites may use the same
// case name, as Anchor and Image do with AttributeNamesAreCaseSensitive, because the
// instantiation's prefix keeps the full names apart.
auto caseName = [](const testing::TestParamInfo<ElementCase>& info) {
    return std::string(info.param.name);
};

// Expected row of an hr element: one blank, then the dashes. Callers pass the row width less two,
// so 80 columns need rule(78). The count must not be negative, since the cast to std::size_t would
// turn it into a huge length.
std::string rule(int dashes) {
    return " " + std::string(std::size_t(dashes), '-');
}

// A word moves to the next row when it does not fit, while the space before it stays behind: at 8
// columns "aaa bbb " fills the row and "ccc" wraps. A word wider than the row is not split; it
// gets a new row and overflows it, hence the empty first row before "abcdefghij". Blanks written
// as references belong to their word, so "aa&#32;bb" is one word of 5 cells that no longer fits
// after "x " at 6 columns.
INSTANTIATE_TEST_SUITE_P(
    FlowingText, Element,
    testing::Values(
        ElementCase{"BlanksBecomeOneSpace", "a  \t b", {"a b"}},
        ElementCase{"LeadingBlanksOfTheFirstTextAreDropped", "   a", {"a"}},
        ElementCase{"ControlCharactersInWordsAreDropped",
                    "a\x01\x7f"
                    "b",
                    {"a\x7f"
                     "b"}},
        ElementCase{"Utf8IsDecoded", "caf\xC3\xA9 \xE9t\xE9", {"caf\xC3\xA9 \xC3\xA9t\xC3\xA9"}},
        ElementCase{
            "WordsWrapAndTheSpaceStaysAtTheRowEnd", "aaa bbb ccc", {"aaa bbb ", "ccc"}, {}, 8},
        ElementCase{"WordWiderThanTheRowBreaksFirst", "abcdefghij", {"", "abcdefghij"}, {}, 8},
        // White space state runs across elements and line breaks.
        ElementCase{"SpaceBeforeABreakSuppressesTheNextOne", "<p>a </p> b", {"", "a ", "b"}},
        ElementCase{"SpaceAfterAHeadingFollowsAWord", "<h1>a</h1> b", {"", "# a", " b"}},
        ElementCase{"UnknownTagsAreTransparent", "<span>a</span> <b>b</b>", {"a b"}},
        // A line end in the source is white space like a blank.
        ElementCase{"LineEndsAndBlanksTogetherAreOneSpace", "a \r\n\t b\n\nc", {"a b c"}},
        ElementCase{"LineEndAtTheStartIsDropped", "\n\n  a", {"a"}},
        ElementCase{"LineEndAfterASpaceAddsNothing", "<p>a </p>\nb", {"", "a ", "b"}},
        ElementCase{"LineEndAfterAHeadingFollowsAWord", "<h1>a</h1>\nb", {"", "# a", " b"}},
        ElementCase{
            "WordsAcrossLineEndsWrapLikeBlanks", "aaa\nbbb\nccc", {"aaa bbb ", "ccc"}, {}, 8},
        // References are decoded inside each word.
        ElementCase{"ReferencesInWords",
                    "&lt;p&gt; &copy;&nbsp;2024 caf&eacute; &#65;&#x42;&#X43; &amp;lt;",
                    {"<p> \xC2\xA9\xC2\xA0"
                     "2024 caf\xC3\xA9 ABC &lt;"}},
        ElementCase{"ReferenceWithoutSemicolonStaysAsWritten",
                    "&amp &lt &copy x&#65",
                    {"&amp &lt &copy x&#65"}},
        ElementCase{"UnknownNameStaysAsWritten", "&bogus; &Amp; &;", {"&bogus; &Amp; &;"}},
        ElementCase{"TwoCodePointName", "&NotEqualTilde;", {"\xE2\x89\x82\xCC\xB8"}},
        ElementCase{"ReferencedBlanksDoNotCollapse", "a&#32;&#32;b &#x20;c", {"a  b  c"}},
        ElementCase{"NonBreakingSpaceKeepsTheWordWhole",
                    "x aaa&nbsp;bbb",
                    {"x ",
                     "aaa\xC2\xA0"
                     "bbb"},
                    {},
                    6},
        ElementCase{"ReferencedBlankDoesNotWrap", "x aa&#32;bb", {"x ", "aa bb"}, {}, 6},
        ElementCase{"ReferencesToControlsAreDropped", "a&#1;b&#0;c&#10;d&#;e", {"abcde"}}),
    caseName);

// A heading breaks the row before and after itself even when the row is empty, which gives the
// empty rows at the start and between two headings. Its marker is written without checking the
// width: "###### " fills all 7 columns, and only then does "x" wrap. A rule has two dashes fewer
// than the row has columns, so 5 columns give three dashes and 2 columns give just the blank.
INSTANTIATE_TEST_SUITE_P(
    BodyElements, Element,
    testing::Values(
        ElementCase{"Heading", "<h2>Title</h2>x", {"", "## Title", "x"}},
        ElementCase{"AllHeadingLevels",
                    "<h1>a</h1><h3>c</h3><H6>f</H6>",
                    {"", "# a", "", "### c", "", "###### f", ""}},
        ElementCase{"HeadingMarkerHasNoWrapTest", "<h6>x</h6>", {"", "###### ", "x", ""}, {}, 7},
        ElementCase{"BreakAndDiv", "a<br>b<div>c</div>d<br/>e", {"a", "b", "c", "d", "e"}},
        ElementCase{"Rule", "a<hr>b", {"a", rule(78), "b"}},
        ElementCase{"RuleOnANarrowRow", "<hr>", {"", " ---", ""}, {}, 5},
        ElementCase{"RuleOfTwoColumns", "<hr>", {"", " ", ""}, {}, 2},
        ElementCase{"CodeDirectlyInBodyIsFlowingText", "<code>a  b</code>", {"a b"}},
        ElementCase{"HeaderCellOutsideATableIsIgnored", "a<th>b</th>c", {"abc"}},
        ElementCase{"ElementsOnlyListsAndTablesHandle",
                    "<li>x</li><td>y</td><dt>z</dt><dd>w</dd><tr>v</tr>",
                    {"xyzwv"}}),
    caseName);

// Inside a paragraph, headings, lists and pre lose their own rows and markers and only their text
// flows on; an inner <p> is ignored too, and the first </p> ends the paragraph. In the link case
// the opening line feed is offset 0 and "see " takes 1 to 4, so "this" is 5 to 9 and "[IMG]",
// after one space, is 10 to 15.
INSTANTIATE_TEST_SUITE_P(
    Paragraph, Element,
    testing::Values(ElementCase{"StartsAndEndsARow", "a<p>b</p>c", {"a", "b", "c"}},
                    ElementCase{"DoesNotNest", "<p>one<p>two</p>", {"", "onetwo", ""}},
                    ElementCase{"BreakInside", "<p>a<br>b</p>", {"", "a", "b", ""}},
                    ElementCase{"OtherBlocksInsideFlow",
                                "<p><h1>x</h1><ul><li>y</li></ul><pre>z</pre></p>",
                                {"", "xyz", ""}},
                    ElementCase{"HoldsLinksAndImages",
                                "<p>see <a href=\"u\">this</a> <img src=\"i.png\"></p>",
                                {"", "see this [IMG]", ""},
                                {{5, 9, "u", ""}, {10, 15, "i.png", ""}}}),
    caseName);

// The prefix takes two cells of the row: at 10 columns "> aaa bbb " is exactly full and "ccc"
// moves to a new, prefixed row. The paragraph's own breaks add rows holding only the prefix. The
// prefix is a state that does not count nesting, so the first end tag clears it and "c" stands
// without one. An anchor directly in the quote keeps its text but records no link; inside a
// paragraph it does, at 6 because "\n> \n> " comes first.
INSTANTIATE_TEST_SUITE_P(
    BlockQuote, Element,
    testing::Values(
        ElementCase{"PrefixesItsRows", "<blockquote>q<br>r</blockquote>s", {"", "> q", "> r", "s"}},
        ElementCase{"WrappedRowsOfAParagraphKeepThePrefix",
                    "<blockquote><p>aaa bbb ccc</p></blockquote>",
                    {"", "> ", "> aaa bbb ", "> ccc", "> ", ""},
                    {},
                    10},
        ElementCase{"NestedQuoteEndsThePrefixForBoth",
                    "<blockquote>a<blockquote>b</blockquote>c</blockquote>",
                    {"", "> a", "> b", "c", ""}},
        ElementCase{"LinksAndImagesDirectlyInsideAreIgnored",
                    "<blockquote><a href=\"u\">t</a><img alt=\"x\"></blockquote>",
                    {"", "> t", ""}},
        ElementCase{"ParagraphInsideHoldsLinks",
                    "<blockquote><p><a href=\"u\">t</a></p></blockquote>",
                    {"", "> ", "> t", "> ", ""},
                    {{6, 7, "u", ""}}}),
    caseName);

// Each source line starts with four spaces, but a row that is merely full goes on at the left
// edge: at 10 columns "abcdef" fits after the indent and "ghij" follows without one. A tab is
// always four spaces, not a jump to a tab stop, so at 12 columns indent, "abcd" and tab add up to
// 12 and "x" starts a new row. The line feed is recognized after decoding, so &#10; and the
// two-byte form C0 8A start an indented line as well.
INSTANTIATE_TEST_SUITE_P(
    Pre, Element,
    testing::Values(
        ElementCase{"LinesStartFourSpacesInTabIsFour",
                    "<pre>a\tb\nc</pre>x",
                    {"", "    a    b", "    c", "x"}},
        ElementCase{
            "BlanksAndCrLfAsWritten", "<pre>a  b\r\n  c</pre>", {"", "    a  b", "      c", ""}},
        ElementCase{"FullRowContinuesWithoutTheIndent",
                    "<pre>abcdefghij</pre>",
                    {"", "    abcdef", "ghij", ""},
                    {},
                    10},
        ElementCase{"TabThatFillsTheRowBreaksIt",
                    "<pre>abcd\tx</pre>",
                    {"", "    abcd    ", "x", ""},
                    {},
                    12},
        ElementCase{"ReferencesAreDecoded",
                    "<pre>&lt;b&gt; &#65; &#; &amp x &quot;&#233;&#128512;</pre>",
                    {"", "    <b> A  &amp x \"\xC3\xA9\xF0\x9F\x98\x80", ""}},
        ElementCase{"DecodedLineFeedStartsALine", "<pre>a&#10;b</pre>", {"", "    a", "    b", ""}},
        ElementCase{"NamedAndHexadecimalReferences",
                    "<pre>&hellip;&#x263A;&bne;&nbsp;&amp &#x;</pre>",
                    {"", "    \xE2\x80\xA6\xE2\x98\xBA=\xE2\x83\xA5\xC2\xA0&amp &#x;", ""}},
        ElementCase{"OverlongLineFeedStartsALine",
                    "<pre>a\xC0\x8A"
                    "b</pre>",
                    {"", "    a", "    b", ""}},
        ElementCase{"TagsInsideHaveNoEffect",
                    "<pre>a<p>b</p><a href=\"u\">c</a><img alt=\"i\"></pre>",
                    {"", "    abc", ""}},
        ElementCase{"IgnoresALeftoverIndent",
                    "<ul><li>a</ul><pre>p\nq</pre>",
                    {"", "* a", "  ", "    p", "    q", ""}}),
    caseName);

// Blanks are kept, while tabs and line ends vanish, also when written as references. The backticks
// go around each run of text, so a tag in the middle yields two pairs. They count towards the
// width: at 10 columns the opening backtick and "abcdefghi" fill the row, and "jkl" follows with
// the closing one. In a quote the prefix leaves room for only "abcdefg", and the continued row has
// no prefix.
INSTANTIATE_TEST_SUITE_P(
    Code, Element,
    testing::Values(
        ElementCase{"ShownBetweenBackticksInAParagraph",
                    "<p>x <code>a  b</code> y</p>",
                    {"", "x `a  b` y", ""}},
        ElementCase{"OneBacktickPairPerRun", "<p><code>a<b>c</b></code></p>", {"", "`a``c`", ""}},
        ElementCase{
            "LineEndsAndTabsAreDropped", "<p><code>a\tb\r\nc&#10;d</code></p>", {"", "`abcd`", ""}},
        ElementCase{"ReferencesAndUtf8AreDecoded",
                    "<p><code>&lt;&amp;&#233;\xC3\xA9&x</code></p>",
                    {"", "`<&\xC3\xA9\xC3\xA9&x`", ""}},
        ElementCase{"LongCodeBreaksAtAnyCharacter",
                    "<p><code>abcdefghijkl</code></p>",
                    {"", "`abcdefghi", "jkl`", ""},
                    {},
                    10},
        ElementCase{"WrapsWithoutIndentOrPrefix",
                    "<blockquote><p><code>abcdefghijkl</code></p></blockquote>",
                    {"", "> ", "> `abcdefg", "hijkl`", "> ", ""},
                    {},
                    10},
        ElementCase{"EndsTheWhiteSpaceRun", "<p><code>x</code> y</p>", {"", "`x` y", ""}},
        ElementCase{"NamedAndHexadecimalReferencesInCode",
                    "<p><code>&rarr;&#x3E;&mdash &nbsp;</code></p>",
                    {"", "`\xE2\x86\x92>&mdash \xC2\xA0`", ""}},
        ElementCase{"DirectlyInBodyIsFlowingText", "<code>a  b</code>", {"a b"}}),
    caseName);

// The indent grows at an item's start and shrinks at its end tag, so two items left open still
// push "x" after the list four cells in. Rows line up behind the marker, two cells for "* ", three
// for "1. " and four for a definition. Nested ordered lists do not stack their counters: the inner
// list restarts at 1 and counts to 2, and the outer one goes on from there, giving "3. d". An
// ordered list that is not inside another starts at one again.
INSTANTIATE_TEST_SUITE_P(
    Lists, Element,
    testing::Values(
        ElementCase{"Unordered", "<ul><li>a</li><li>b</li></ul>x", {"", "* a", "* b", "x"}},
        ElementCase{"NestedUnorderedIndentsTwoMore",
                    "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>",
                    {"", "* a", "  * b", "* c", ""}},
        ElementCase{"WrappedRowsLineUpAfterTheMarker",
                    "<ul><li>aaa bbb ccc</li></ul>",
                    {"", "* aaa bbb ", "  ccc", ""},
                    {},
                    10},
        ElementCase{
            "Ordered", "<ol><li>a</li><li>b</li><li>c</li></ol>", {"", "1. a", "2. b", "3. c", ""}},
        ElementCase{"OrderedWrapsThreeIn",
                    "<ol><li>aaa bbb ccc</li></ol>",
                    {"", "1. aaa bbb ", "   ccc", ""},
                    {},
                    11},
        ElementCase{"NestedOrderedSharesTheCounter",
                    "<ol><li>a<ol><li>b</li><li>c</li></ol></li><li>d</li></ol>",
                    {"", "1. a", "   1. b", "   2. c", "3. d", ""}},
        ElementCase{"OrderedInsideUnorderedStartsAtOne",
                    "<ol><li>a</li><li>b</li><li>c</li><li>d</li></ol>"
                    "<ul><li>e<ol><li>f</li></ol></li></ul>",
                    {"", "1. a", "2. b", "3. c", "4. d", "", "* e", "  1. f", ""}},
        ElementCase{"UnorderedInsideOrdered",
                    "<ol><li>a<ul><li>b</li></ul></li></ol>",
                    {"", "1. a", "   * b", ""}},
        ElementCase{"MissingItemEndKeepsTheIndent",
                    "<ul><li>a<li>b</ul>x<br>y",
                    {"", "* a", "  * b", "    x", "    y"}},
        ElementCase{
            "BreakInsideAnItemIsIndented", "<ul><li>a<br>b</li></ul>", {"", "* a", "  b", ""}},
        ElementCase{"LinksInItems",
                    "<ul><li><a href=\"u\">a</a></li></ul>",
                    {"", "* a", ""},
                    {{3, 4, "u", ""}}},
        ElementCase{"ParagraphsImagesAndHeadingsInsideFlow",
                    "<ul><li><p>a</p><img src=\"i\" alt=\"x\"><h1>b</h1></li></ul>",
                    {"", "* ab", ""}},
        ElementCase{"DefinitionList",
                    "<dl><dt>Term</dt><dd>Definition</dd><dt>Next</dt></dl>x",
                    {"", "Term", "    Definition", "Next", "x"}},
        ElementCase{"DefinitionWrapsIndented",
                    "<dl><dd>aaa bbb</dd></dl>",
                    {"", "    aaa ", "    bbb", ""},
                    {},
                    9},
        ElementCase{"NestedDefinitionList",
                    "<dl><dt>a</dt><dl><dt>b</dt></dl></dl>",
                    {"", "a", "b", "", ""}},
        ElementCase{"LinkInADefinition",
                    "<dl><dd><a name=\"n\">d</a></dd></dl>",
                    {"", "    d", ""},
                    {{5, 6, "", "n"}}}),
    caseName);

// The table's start and end and each cell's start and end break the row; the tr tags add nothing.
// Two breaks therefore come before the first cell, between neighbouring cells and after the last
// one, which also puts the text of a first cell at offset 2.
INSTANTIATE_TEST_SUITE_P(
    Table, Element,
    testing::Values(ElementCase{"EveryCellHasItsOwnRow",
                                "<table><tr><td>a</td><td>b</td></tr></table>x",
                                {"", "", "a", "", "b", "", "x"}},
                    ElementCase{"HeaderRowAndDataRow",
                                "<table><tr><th>Name</th><th>Value</th></tr>"
                                "<tr><td>a</td><td>1</td></tr></table>",
                                {"", "", "Name", "", "Value", "", "a", "", "1", "", ""}},
                    ElementCase{"LinkInAHeaderCell",
                                "<table><th><a href=\"u\">h</a></th></table>",
                                {"", "", "h", "", ""},
                                {{2, 3, "u", ""}}},
                    ElementCase{"LinkInACell",
                                "<table><td><a href=\"u\">a</a></td></table>",
                                {"", "", "a", "", ""},
                                {{2, 3, "u", ""}}}),
    caseName);

// A link runs from the text length at its start tag to the length at its end tag. For the wrap
// case the text is "aaaa \nbbb": the link starts at 5, before the line feed, and ends at 9. Target
// and name live in one set of fields that later tags overwrite, so after an inner anchor the outer
// link also reports "i", and the href of a <b> replaces that of the anchor around it.
INSTANTIATE_TEST_SUITE_P(
    Anchor, Element,
    testing::Values(
        ElementCase{
            "CoversItsText", "<a href=\"x.html\">here</a>", {"here"}, {{0, 4, "x.html", ""}}},
        ElementCase{"NamedAndEmpty", "<a name=\"top\"></a>x", {"x"}, {{0, 0, "", "top"}}},
        ElementCase{"BothAttributes", "<a name=\"n\" href=\"h\">t</a>", {"t"}, {{0, 1, "h", "n"}}},
        ElementCase{"CoversASpaceFlowingTextEmittedAtItsStart",
                    "x<a href=\"u\"> y</a>",
                    {"x y"},
                    {{1, 3, "u", ""}}},
        ElementCase{
            "CoversAWrap", "aaaa <a href=\"u\">bbb</a>", {"aaaa ", "bbb"}, {{5, 9, "u", ""}}, 6},
        ElementCase{"AttributeNamesAreCaseSensitive",
                    "<a HREF=\"u\" Name=\"n\">t</a>",
                    {"t"},
                    {{0, 1, "", ""}}},
        ElementCase{"ReferencesInTheTargetAndTheName",
                    "<a href=\"/s?q=a&amp;n=&#49;&#x30;&amp\" name=\"&quot;top&quot;\">t</a>",
                    {"t"},
                    {{0, 1, "/s?q=a&n=10&amp", "\"top\""}}},
        ElementCase{"NestedAnchorsShareTheFields",
                    "<a href=\"o\">a<a href=\"i\">b</a>c</a>",
                    {"abc"},
                    {{1, 2, "i", ""}, {1, 3, "i", ""}}},
        ElementCase{"AttributesOfOtherTagsInsideAreTaken",
                    "<a href=\"u\"><b href=\"v\">t</b></a>",
                    {"t"},
                    {{0, 1, "v", ""}}},
        ElementCase{"ImageInsideComesFirst",
                    "<a href=\"u\"><img src=\"p.png\" alt=\"a cat\"></a>",
                    {"[IMG:a cat]"},
                    {{0, 11, "p.png", ""}, {0, 11, "u", ""}}},
        ElementCase{"OtherEndTagsInsideAreIgnored",
                    "<p><a href=\"u\">a</p>b</a></p>",
                    {"", "ab", ""},
                    {{1, 3, "u", ""}}}),
    caseName);

// The link covers the whole label: "[IMG:a cat]" is 5 + 5 + 1 = 11 code points. The opening
// "[IMG:" is written without a width check, so at 9 columns it overflows behind "abcdef" and only
// the alt text wraps; the link then spans 7 to 21, line feed included. Tag names match in either
// case, attribute names only in lower case. A plain or referenced line feed cuts the alt text off,
// but the two-byte form C0 8A gets through and breaks the row without the list's indent.
INSTANTIATE_TEST_SUITE_P(
    Image, Element,
    testing::Values(ElementCase{"LabelWithAlt",
                                "<img src=\"p.png\" alt=\"a cat\">",
                                {"[IMG:a cat]"},
                                {{0, 11, "p.png", ""}}},
                    ElementCase{"LabelWithoutAlt",
                                "x <img src=\"p.png\"/>",
                                {"x [IMG]"},
                                {{2, 7, "p.png", ""}}},
                    ElementCase{"NoSource", "<img alt=\"\">", {"[IMG]"}, {{0, 5, "", ""}}},
                    ElementCase{"AltTabIsASpaceAndALineEndStopsIt",
                                "<img alt=\"a\tb\nc\">",
                                {"[IMG:a b]"},
                                {{0, 9, "", ""}}},
                    ElementCase{"OnlyTheAltTextWraps",
                                "<p>abcdef<img alt=\"abc def\"></p>",
                                {"", "abcdef[IMG:", "abc def]", ""},
                                {{7, 21, "", ""}},
                                9},
                    ElementCase{"ReferencesInSourceAndAlt",
                                "<img src=\"p&#x2E;png\" alt=\"&quot;x&quot; &amp; y\">",
                                {"[IMG:\"x\" & y]"},
                                {{0, 13, "p.png", ""}}},
                    ElementCase{"ReferencedLineFeedEndsTheAltLikeAWrittenOne",
                                "<img alt=\"a&#10;b\">",
                                {"[IMG:a]"},
                                {{0, 7, "", ""}}},
                    ElementCase{"OverlongLineFeedInTheAltBreaksTheRow",
                                "<ul><li><a href=\"u\"><img alt=\"a\xC0\x8A"
                                "b\"></a></li></ul>",
                                {"", "* [IMG:a", "b]", ""},
                                {{3, 12, "", ""}, {3, 12, "u", ""}}},
                    // The label is a word of flowing text.
                    ElementCase{"BlankAfterTheLabelIsKept",
                                "<p>a <img alt=\"L\">\nb <img alt=\"M\">c</p>",
                                {"", "a [IMG:L] b [IMG:M]c", ""},
                                {{3, 10, "", ""}, {13, 20, "", ""}}},
                    ElementCase{"BlankAfterTheLabelWrapsAsUsual",
                                "<p><img src=\"i\"> aaaa</p>",
                                {"", "[IMG] ", "aaaa", ""},
                                {{1, 6, "i", ""}},
                                7},
                    ElementCase{"AttributeNamesAreCaseSensitive",
                                "<IMG SRC=\"s\" Alt=\"a\">",
                                {"[IMG]"},
                                {{0, 5, "", ""}}}),
    caseName);

// Markers stay one character wide, so an item's text begins three cells in whatever its number.
// Letters continue the digits: 10 is 'A', and 35 is 'A' + 25 = 'Z'. Numbers above that, and -1,
// give '+'.
TEST(OrderedListMarkers, DigitsThenLettersThenPlus) {
    EXPECT_EQ(itemMarker(1), U'1');
    EXPECT_EQ(itemMarker(9), U'9');
    EXPECT_EQ(itemMarker(10), U'A');
    EXPECT_EQ(itemMarker(35), U'Z');
    EXPECT_EQ(itemMarker(36), U'+');
    EXPECT_EQ(itemMarker(1000), U'+');
    EXPECT_EQ(itemMarker(-1), U'+');

    std::string items;
    // 37 items reach two past 'Z', which shows that '+' repeats instead of the sequence starting
    // over.
    for (int i = 0; i < 37; ++i) {
        items += "<li>x</li>";
    }
    std::vector<std::string> rows =
        rowsOf(layoutHtml(htmlPage("<ol>" + items + "</ol>"), {0, 0, 640, 480}, cell8x16).text);
    // Asserted, not just expected, because the lines below index into the rows. The 39 are an
    // empty row before the list, 37 items and an empty row after it.
    ASSERT_EQ(rows.size(), 39u);
    // The empty row at index 0 makes the index equal to the item's number, so rows[10] is the
    // tenth item.
    EXPECT_EQ(rows[1], "1. x");
    EXPECT_EQ(rows[10], "A. x");
    EXPECT_EQ(rows[35], "Z. x");
    EXPECT_EQ(rows[36], "+. x");
    EXPECT_EQ(rows[37], "+. x");
}

}  // namespace
}  // namespace quillmoss
