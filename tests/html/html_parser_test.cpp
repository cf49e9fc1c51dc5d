#include "html/html_parser.h"

#include <gtest/gtest.h>

#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmoss {
namespace {

// One message as a line: its kind, then the name, then "=value" for
// attributes.
std::string describe(const Message& m) {
    switch (m.type) {
        case MessageType::StartTag:
            return "start " + std::string(m.name);
        case MessageType::StartTagEnd:
            return "startEnd " + std::string(m.name);
        case MessageType::EndTag:
            return "end " + std::string(m.name);
        case MessageType::Attribute:
            return "attr " + std::string(m.name) + "=" + std::string(m.value);
        case MessageType::Text:
            return "text " + std::string(m.name);
    }
    return "?";
}

struct Parsed {
    std::vector<std::string> messages;
    std::string error;  // what() of the exception; empty when the parse succeeded
};

Parsed parseAll(const std::string& input) {
    Parsed result;
    HtmlParser parser(input, [&](const Message& m) { result.messages.push_back(describe(m)); });
    try {
        parser.parse();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

struct ParserCase {
    const char* name;
    std::string input;
    std::vector<std::string> messages;  // delivered before the end or the refusal
    std::string error;

    friend void PrintTo(const ParserCase& c, std::ostream* os) { *os << c.name; }
};

class Tokenizer : public testing::TestWithParam<ParserCase> {};

TEST_P(Tokenizer, ReportsMessagesThenRefuses) {
    const ParserCase& c = GetParam();
    Parsed parsed = parseAll(c.input);
    EXPECT_EQ(parsed.messages, c.messages);
    EXPECT_EQ(parsed.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, Tokenizer,
    testing::Values(
        ParserCase{"Empty", "", {}, ""},
        ParserCase{"Paragraph", "<p>a</p>", {"start p", "startEnd p", "text a", "end p"}, ""},
        ParserCase{"ImageAttributesInOrder",
                   "<img src=\"p.png\" alt=\"a cat\"/>",
                   {"start img", "attr src=p.png", "attr alt=a cat", "startEnd img"},
                   ""},
        ParserCase{
            "AttributeWithoutValue", "<a href>", {"start a", "attr href=", "startEnd a"}, ""},
        ParserCase{"AttributesNeedNoSpaceBetween",
                   "<a x=\"1\"y=\"2\">",
                   {"start a", "attr x=1", "attr y=2", "startEnd a"},
                   ""},
        ParserCase{"AttributeNamesTakeHyphensAndColons",
                   "<p data-x xml:lang=\"en\" 1a>",
                   {"start p", "attr data-x=", "attr xml:lang=en", "attr 1a=", "startEnd p"},
                   ""},
        ParserCase{"EscapedQuotesStayInTheValue",
                   "<a t=\"say\\\"hi\\\"\">",
                   {"start a", "attr t=say\\\"hi\\\"", "startEnd a"},
                   ""},
        ParserCase{"TagWhitespaceInsideTags",
                   "<a\n\thref=\"x\"\r >",
                   {"start a", "attr href=x", "startEnd a"},
                   ""},
        ParserCase{
            "NamesKeepTheirCase", "<DiV></dIv>", {"start DiV", "startEnd DiV", "end dIv"}, ""},
        ParserCase{"EndTagIgnoresWhatFollowsTheName", "</p foo=bar>", {"end p"}, ""},
        ParserCase{"DoctypeCommentAndXmlDeclarationReportNothing",
                   "<!DOCTYPE html><!-- c --><?xml version=\"1.0\"?>",
                   {},
                   ""},
        ParserCase{"CommentSearchStartsAfterItsOpening", "<!-->x-->y", {"text y"}, ""},
        ParserCase{"UnclosedCommentConsumesTheRest", "a<!-- never closed <p>", {"text a"}, ""},
        ParserCase{"UnclosedInstructionConsumesTheRest", "<? never closed", {}, ""},
        ParserCase{"DeclarationEndsAtTheFirstGreaterThan", "<!x \">\" y>z", {"text \" y>z"}, ""},
        ParserCase{"ScriptBodyIsSkipped",
                   "<script>if (a<b) x();</script><p>",
                   {"start script", "startEnd script", "start p", "startEnd p"},
                   ""},
        ParserCase{"StyleBodyIsSkipped",
                   "<style>p<i>{}</style>x",
                   {"start style", "startEnd style", "text x"},
                   ""},
        ParserCase{"ScriptAtTheVeryEndEntersNoRawText",
                   "<script>",
                   {"start script", "startEnd script"},
                   ""},
        ParserCase{"WhitespaceBetweenTagsIsText",
                   "<p>\n  </p>",
                   {"start p", "startEnd p", "text \n  ", "end p"},
                   ""},
        ParserCase{"HighBytesInText", "\xC3\xA9\xFF", {"text \xC3\xA9\xFF"}, ""}),
    [](const testing::TestParamInfo<ParserCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Refused, Tokenizer,
    testing::Values(
        ParserCase{"BareLessThanInText", "a < b", {"text a "}, "invalid name at index 3\n b"},
        ParserCase{"LessThanAsLastByte", "ab<", {"text ab"}, "invalid name at index 3\n"},
        ParserCase{"OnlyLessThan", "<", {}, "invalid name at index 1\n"},
        ParserCase{"SpaceBeforeTagName", "< p>", {}, "invalid name at index 1\n p>"},
        ParserCase{"EmptyEndTag", "</>", {}, "invalid name at index 2\n>"},
        ParserCase{"SpaceInEndTag", "</ p>", {}, "invalid name at index 2\n p>"},
        ParserCase{
            "UnquotedValue", "<a href=x>", {"start a"}, "must use double quotes at index 8\nx>"},
        ParserCase{"SingleQuotedValue",
                   "<a href='x'>",
                   {"start a"},
                   "must use double quotes at index 8\n'x'>"},
        ParserCase{"SpaceAfterEquals",
                   "<a href= \"x\">",
                   {"start a"},
                   "must use double quotes at index 8\n \"x\">"},
        ParserCase{"SpaceBeforeEquals",
                   "<a href =\"x\">",
                   {"start a", "attr href="},
                   "unexpected character at index 8\n=\"x\">"},
        ParserCase{
            "EqualsAtTheEnd", "<a href=", {"start a"}, "must use double quotes at index 8\n"},
        ParserCase{
            "HyphenInTagName", "<my-tag>", {"start my"}, "unexpected character at index 3\n-tag>"},
        ParserCase{"SlashNotBeforeGreaterThan",
                   "<br/ >",
                   {"start br"},
                   "unexpected character at index 3\n/ >"},
        ParserCase{"SlashAsLastByte", "<br/", {"start br"}, "unexpected character at index 3\n/"},
        ParserCase{"UpperCaseScriptIsNoRawText",
                   "<SCRIPT>a<b</SCRIPT>",
                   {"start SCRIPT", "startEnd SCRIPT", "text a", "start b"},
                   "unexpected character at index 11\n</SCRIPT>"},
        ParserCase{"InputEndsInStartTag",
                   "<p class=\"a\"",
                   {"start p", "attr class=a"},
                   "bad start tag at index 12\n"},
        ParserCase{
            "InputEndsInValue", "<p class=\"a", {"start p"}, "wrong string end at index 11\n"},
        ParserCase{"InputEndsAfterEscapedQuote",
                   "<p t=\"a\\\"",
                   {"start p"},
                   "wrong string end at index 9\n"},
        ParserCase{"InputEndsInEndTag", "x</p", {"text x"}, "bad end tag at index 4\n"},
        ParserCase{"InputEndsInDeclaration", "<!DOCTYPE html", {}, "bad tag at index 14\n"},
        ParserCase{"ShortCommentOpeningIsADeclaration", "<!-", {}, "bad tag at index 3\n"},
        ParserCase{"UnclosedScript",
                   "<script>a</scrip",
                   {"start script", "startEnd script"},
                   "invalid string_view position"},
        ParserCase{"UnclosedStyle",
                   "<style>p{}",
                   {"start style", "startEnd style"},
                   "invalid string_view position"},
        ParserCase{"ScriptClosedOnlyInUpperCase",
                   "<script>x</SCRIPT>",
                   {"start script", "startEnd script"},
                   "invalid string_view position"},
        ParserCase{"ExcerptStopsBeforeTab",
                   "<p>a <\tb",
                   {"start p", "startEnd p", "text a "},
                   "invalid name at index 6\n"},
        ParserCase{"ExcerptStopsBeforeCr", "< ab\rcd", {}, "invalid name at index 1\n ab"},
        ParserCase{"ExcerptStopsBeforeLf", "< ab\ncd", {}, "invalid name at index 1\n ab"}),
    [](const testing::TestParamInfo<ParserCase>& info) { return std::string(info.param.name); });

TEST(TokenizerExcerpt, HoldsAtMostEightyBytes) {
    std::string tail(200, 'x');
    Parsed parsed = parseAll("< " + tail);
    EXPECT_EQ(parsed.error, "invalid name at index 1\n " + std::string(79, 'x'));
}

TEST(TokenizerRawText, UnclosedRawTextIsAStandardRangeError) {
    HtmlParser parser("<style>x", [](const Message&) {});
    EXPECT_THROW(parser.parse(), std::out_of_range);
}

TEST(TokenizerCallback, ItsExceptionsPassThroughUnchanged) {
    struct Stop {};
    HtmlParser parser("<p>a</p>", [](const Message& m) {
        if (m.type == MessageType::Text) {
            throw Stop{};
        }
    });
    EXPECT_THROW(parser.parse(), Stop);
}

// The views point into the input: a text run is the input's own bytes.
TEST(TokenizerViews, PointIntoTheInput) {
    std::string input = "<a href=\"u\">t</a>";
    std::vector<const char*> starts;
    HtmlParser parser(input, [&](const Message& m) {
        if (m.type == MessageType::Attribute) {
            starts.push_back(m.value.data());
        } else if (m.type == MessageType::Text) {
            starts.push_back(m.name.data());
        }
    });
    parser.parse();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], input.data() + 9);
    EXPECT_EQ(starts[1], input.data() + 12);
}

}  // namespace
}  // namespace quillmoss
