// The cases where pages now read differently than they used to: each row
// names the old reading, kept to show what changed, and the new one.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "doc/gemini.h"
#include "doc/gopher_menu.h"
#include "doc/markdown.h"
#include "doc/plain_text.h"
#include "html/html_layout.h"
#include "html/layout_choice.h"
#include "support/layout_cell.h"

namespace quillmoss {
namespace {

// What a reader sees: the rows (the pieces between line ends, so a text
// that ends with one ends with an empty row), each link as its cells, " -> " and its
// target (and " #" and its anchor when it has one), and the title.
struct Reading {
    std::vector<std::string> rows;
    std::vector<std::string> links = {};
    std::string title = {};

    bool operator==(const Reading&) const = default;
    friend void PrintTo(const Reading& r, std::ostream* os) {
        *os << "rows:";
        for (const std::string& row : r.rows) {
            *os << " [" << row << "]";
        }
        *os << " links:";
        for (const std::string& link : r.links) {
            *os << " [" << link << "]";
        }
        *os << " title: [" << r.title << "]";
    }
};

Reading readingOf(const FlatDocument& doc) {
    Reading reading{{""}};
    for (char32_t c : doc.text) {
        if (c == U'\n') {
            reading.rows.emplace_back();
        } else {
            appendUtf8(reading.rows.back(), std::u32string_view(&c, 1));
        }
    }
    for (const Link& link : doc.links) {
        std::string cells;
        appendUtf8(cells, std::u32string_view(doc.text).substr(link.start, link.end - link.start));
        std::string shown = cells + " -> " + link.target;
        if (!link.anchor.empty()) {
            shown += " #" + link.anchor;
        }
        reading.links.push_back(shown);
    }
    reading.title = doc.title;
    return reading;
}

struct ChangedCase {
    const char* name;
    LayoutFunction layout;
    std::string body;
    Reading before;
    Reading after;
    int columns = 80;

    friend void PrintTo(const ChangedCase& c, std::ostream* os) { *os << c.name; }
};

class ChangedReading : public testing::TestWithParam<ChangedCase> {};

TEST_P(ChangedReading, ReadsTheNewWay) {
    const ChangedCase& c = GetParam();
    ASSERT_NE(c.before, c.after) << "a row of this table must show a change";
    FlatDocument doc = c.layout(c.body, {0, 0, c.columns * 8, 480}, test::cell8x16);
    EXPECT_EQ(readingOf(doc), c.after);
}

std::string page(const std::string& body) {
    return "<html><head><title>T</title></head><body>" + body + "</body></html>";
}

const std::string overlongLf = "\xC0\x8A";
const std::string overlongCr = "\xC0\x8D";

INSTANTIATE_TEST_SUITE_P(
    Html, ChangedReading,
    testing::Values(
        ChangedCase{"LineBreakSeparatesWords",
                    layoutHtml,
                    page("paragraphs\nat"),
                    {{"paragraphsat"}, {}, "T"},
                    {{"paragraphs at"}, {}, "T"}},
        ChangedCase{"IndentAfterALineBreakIsStillDropped",
                    layoutHtml,
                    page("a\r\n    b"),
                    {{"ab"}, {}, "T"},
                    {{"a b"}, {}, "T"}},
        ChangedCase{"LineEndAfterTheLastWord",
                    layoutHtml,
                    "<!DOCTYPE html>\n<!-- c -->\n<html>\n<head><title>T</title></head>\n"
                    "<body>\nHi\n</body>\n</html>\n",
                    {{"Hi"}, {}, "T"},
                    {{"Hi "}, {}, "T"}},
        ChangedCase{"ReferencesInFlowingText",
                    layoutHtml,
                    page("Fish &amp; Chips"),
                    {{"Fish &amp; Chips"}, {}, "T"},
                    {{"Fish & Chips"}, {}, "T"}},
        ChangedCase{"LessThanInAParagraph",
                    layoutHtml,
                    page("<p>a &lt; b</p>"),
                    {{"", "a &lt; b", ""}, {}, "T"},
                    {{"", "a < b", ""}, {}, "T"}},
        ChangedCase{"ReferencesInTheTitle",
                    layoutHtml,
                    "<html><head><title>\n  Fish &amp;\n Chips\t</title></head>"
                    "<body></body></html>",
                    {{""}, {}, "Fish &amp;\n Chips"},
                    {{""}, {}, "Fish &\n Chips"}},
        ChangedCase{"ReferencesInAQuery",
                    layoutHtml,
                    page("<a href=\"s?a=1&amp;b=2\" name=\"&lt;n&gt;\">t</a>"),
                    {{"t"}, {"t -> s?a=1&amp;b=2 #&lt;n&gt;"}, "T"},
                    {{"t"}, {"t -> s?a=1&b=2 #<n>"}, "T"}},
        ChangedCase{"ReferenceInATarget",
                    layoutHtml,
                    page("<a href=\"a b&amp;c\\\"d\">t</a>"),
                    {{"t"}, {"t -> a b&amp;c\\\"d"}, "T"},
                    {{"t"}, {"t -> a b&c\\\"d"}, "T"}},
        ChangedCase{"ReferencesInAnImage",
                    layoutHtml,
                    page("<img src=\"a&amp;b.png\" alt=\"Fish &amp; Chips\">"),
                    {{"[IMG:Fish &amp; Chips]"}, {"[IMG:Fish &amp; Chips] -> a&amp;b.png"}, "T"},
                    {{"[IMG:Fish & Chips]"}, {"[IMG:Fish & Chips] -> a&b.png"}, "T"}},
        ChangedCase{"NamesBeyondTheFirstFourInPre",
                    layoutHtml,
                    page("<pre>&mdash;&nbsp;&copy;&pound;&shy;&AMP;</pre>"),
                    {{"", "    &mdash;&nbsp;&copy;&pound;&shy;&AMP;", ""}, {}, "T"},
                    {{"", "    \u2014\u00A0\u00A9\u00A3\u00AD&", ""}, {}, "T"}},
        ChangedCase{"HexadecimalInCode",
                    layoutHtml,
                    page("<p><code>&#x41;&#X3c;</code></p>"),
                    {{"", "`&#x41;&#X3c;`", ""}, {}, "T"},
                    {{"", "`A<`", ""}, {}, "T"}},
        ChangedCase{"HeaderCellsHaveTheirOwnRows",
                    layoutHtml,
                    page("<table><tr><th>Name</th><th>Value</th></tr></table>"),
                    {{"", "NameValue", ""}, {}, "T"},
                    {{"", "", "Name", "", "Value", "", ""}, {}, "T"}},
        ChangedCase{"HeaderCellAlone",
                    layoutHtml,
                    page("<table><tr><th>h</th></tr></table>"),
                    {{"", "h", ""}, {}, "T"},
                    {{"", "", "h", "", ""}, {}, "T"}},
        ChangedCase{"SpaceAfterAnImage",
                    layoutHtml,
                    page("see <img src=\"l.png\" alt=\"Logo\"> now"),
                    {{"see [IMG:Logo]now"}, {"[IMG:Logo] -> l.png"}, "T"},
                    {{"see [IMG:Logo] now"}, {"[IMG:Logo] -> l.png"}, "T"}},
        ChangedCase{"OverlongLineFeedInAlt",
                    layoutHtml,
                    page("<img src=\"i\" alt=\"a" + overlongLf + "b\">"),
                    {{"[IMG:ab]"}, {"[IMG:ab] -> i"}, "T"},
                    {{"[IMG:a", "b]"}, {"[IMG:a\nb] -> i"}, "T"}}),
    [](const testing::TestParamInfo<ChangedCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PlainText, ChangedReading,
    testing::Values(
        ChangedCase{
            "FullStopAfterAnAddress",
            layoutPlainText,
            "see http://example.com/a.",
            {{"see http://example.com/a.", ""}, {"http://example.com/a. -> http://example.com/a."}},
            {{"see http://example.com/a.", ""}, {"http://example.com/a -> http://example.com/a"}}},
        ChangedCase{"CommaAfterAQuery",
                    layoutPlainText,
                    "see http://h/x?a=1, then",
                    {{"see http://h/x?a=1, then", ""}, {"http://h/x?a=1, -> http://h/x?a=1,"}},
                    {{"see http://h/x?a=1, then", ""}, {"http://h/x?a=1 -> http://h/x?a=1"}}},
        ChangedCase{"AddressInParentheses",
                    layoutPlainText,
                    "(at http://h/a)!",
                    {{"(at http://h/a)!", ""}, {"http://h/a)! -> http://h/a)!"}},
                    {{"(at http://h/a)!", ""}, {"http://h/a -> http://h/a"}}},
        ChangedCase{"EarliestAddressFirst",
                    layoutPlainText,
                    "https://a/ and http://b/",
                    {{"https://a/ and http://b/", ""}, {"http://b/ -> http://b/"}},
                    {{"https://a/ and http://b/", ""},
                     {"https://a/ -> https://a/", "http://b/ -> http://b/"}}},
        ChangedCase{"GopherBeforeHttp",
                    layoutPlainText,
                    "gopher://g/ http://h/",
                    {{"gopher://g/ http://h/", ""}, {"http://h/ -> http://h/"}},
                    {{"gopher://g/ http://h/", ""},
                     {"gopher://g/ -> gopher://g/", "http://h/ -> http://h/"}}}),
    [](const testing::TestParamInfo<ChangedCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    OverlongLineEnds, ChangedReading,
    testing::Values(ChangedCase{"GopherItem",
                                layoutGopherMenu,
                                "1A" + overlongLf + "B\t/s\th\t70",
                                {{"AB", ""}, {"AB -> gopher://h:70/1/s"}},
                                {{"A", "B", ""}, {"A\nB -> gopher://h:70/1/s"}}},
                    ChangedCase{"GopherInformation",
                                layoutGopherMenu,
                                "ia" + overlongCr + overlongLf + "b\t\th\t70",
                                {{"ab", ""}},
                                {{"a", "b", ""}}},
                    ChangedCase{"GopherMalformedLine",
                                layoutGopherMenu,
                                "a" + overlongLf + "b",
                                {{"ab", ""}},
                                {{"a", "b", ""}}},
                    ChangedCase{"GeminiLinkLabel",
                                layoutGemini,
                                "=> u a" + overlongLf + "b",
                                {{"ab", ""}, {"ab\n -> u"}},
                                {{"a", "b", ""}, {"a\nb\n -> u"}}},
                    ChangedCase{"GeminiPreformatted",
                                layoutGemini,
                                "```\na" + overlongLf + "b\n```",
                                {{"    ab", ""}},
                                {{"    a", "b", ""}}},
                    // No wrap test after a line end: the row the indent filled is not
                    // broken a second time.
                    ChangedCase{"GeminiPreformattedCrAtTheEdge",
                                layoutGemini,
                                "```\n" + overlongCr + "a\n```",
                                {{"    ", "a", ""}},
                                {{"    a", "", ""}},
                                4},
                    ChangedCase{"MarkdownCodeLine",
                                layoutMarkdown,
                                "    a" + overlongLf + "b",
                                {{"    ab", ""}},
                                {{"    a", "b", ""}}},
                    ChangedCase{"MarkdownLinkText",
                                layoutMarkdown,
                                "> [a" + overlongLf + "b](u)",
                                {{"> ab", ""}, {"ab -> u"}},
                                {{"> a", "> b", ""}, {"a\n> b -> u"}}},
                    ChangedCase{"MarkdownImageAlt",
                                layoutMarkdown,
                                "![a" + overlongLf + "b](i)",
                                {{"[IMG:ab]", ""}, {"[IMG:ab] -> i"}},
                                {{"[IMG:a", "b]", ""}, {"[IMG:a\nb] -> i"}}}),
    [](const testing::TestParamInfo<ChangedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmoss
