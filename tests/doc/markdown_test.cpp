#include "doc/markdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc/layout_case.h"
#include "doc/layout_writer.h"
#include "support/layout_cell.h"

namespace quillmoss {
namespace {

using test::LayoutCase;

class Markdown : public testing::TestWithParam<LayoutCase> {};

TEST_P(Markdown, LaysOutRowsAndLinks) {
    test::expectLayout(layoutMarkdown, GetParam());
}

const auto caseName = [](const testing::TestParamInfo<LayoutCase>& info) {
    return std::string(info.param.name);
};

INSTANTIATE_TEST_SUITE_P(
    LineKinds, Markdown,
    testing::Values(
        LayoutCase{"EmptyBody", "", 80, {}, {}},
        LayoutCase{"EachSourceLineIsARow", "a\r\nb\rc\n\nd", 80, {U"a", U"b", U"c", U"", U"d"}, {}},
        LayoutCase{"HeadingsAndEmphasisAreShownAsWritten",
                   "# Heading\n**bold** _it_",
                   80,
                   {U"# Heading", U"**bold** _it_"},
                   {}},
        LayoutCase{"TextWrapsByToken", "one two three", 8, {U"one two ", U"three"}, {}},
        LayoutCase{"TextWrapsUnderItsLeadingSpaces", "  one two", 5, {U"  one", U"  two"}, {}},
        LayoutCase{"CodeLineIsShownExactly",
                   "    code  with  spaces",
                   80,
                   {U"    code  with  spaces"},
                   {}},
        LayoutCase{"DecodedLineFeedEndsACodeRowWithoutWrapTest",
                   "    abcd\xC0\x8A"
                   "e\xC0\x8D"
                   "f",
                   8,
                   {U"    abcd", U"", U"ef"},
                   {}},
        LayoutCase{"CodeLineIsNotInterpreted", "     * [x](y)\t!", 80, {U"     * [x](y) !"}, {}},
        LayoutCase{
            "CodeLineWrapsFromTheFirstColumn", "    abcdefghij", 8, {U"    abcd", U"efghij"}, {}},
        LayoutCase{"ExactlyFullCodeRowIsFollowedByAnEmptyRow",
                   "    abcd\nx",
                   8,
                   {U"    abcd", U"", U"x"},
                   {}},
        LayoutCase{"BulletRowsStartUnderTheText",
                   "* one two three",
                   8,
                   {U"* one ", U"  two ", U"  three"},
                   {}},
        LayoutCase{"IndentedBulletRowsStartUnderTheText",
                   "  * item text that wraps",
                   12,
                   {U"  * item ", U"    text ", U"    that ", U"    wraps"},
                   {}},
        LayoutCase{
            "NumberedRowsStartUnderTheText", "12. item text", 8, {U"12. item", U"    text"}, {}},
        LayoutCase{"DigitsAloneAreAnItem", "12345678", 4, {U"", U"          12345678"}, {}},
        LayoutCase{"SpaceCutOffByTheLineEndIsAnItem", "12.", 2, {U"", U"    12."}, {}},
        LayoutCase{"NineDigitsMakeANumber",
                   "123456789. ab",
                   8,
                   {U"", U"           123456789.", U"           ", U"           ab"},
                   {}},
        LayoutCase{"TenDigitsAreText", "1234567890. ab", 8, {U"", U"1234567890.", U"ab"}, {}},
        LayoutCase{"NumberNeedsADotAndASpace", "1.x y\n1 x y", 3, {U"1.x", U"y", U"1 x", U"y"}, {}},
        LayoutCase{"BulletNeedsASpace", "*item two\n*", 6, {U"*item ", U"two", U"*"}, {}},
        LayoutCase{"ListBeatsQuote", "* > a b", 5, {U"* > a", U"  b"}, {}},
        LayoutCase{"QuoteRowsRepeatThePrefix",
                   "> quoted text here",
                   8,
                   {U"> quoted", U"> text ", U"> here"},
                   {}},
        LayoutCase{"QuoteNeedsASpace", ">x y", 3, {U">x ", U"y"}, {}},
        LayoutCase{"RuleSpansTheRowButOne", "---", 80, {U" " + std::u32string(78, U'-')}, {}},
        LayoutCase{"RuleDropsTheRestOfItsLine", "---- a [b](c)", 5, {U" ---"}, {}},
        LayoutCase{"RuleOnANarrowRowIsASpace", "---\n---", 2, {U" ", U" "}, {}},
        LayoutCase{"TwoDashesAreText", "-- x\n- y", 80, {U"-- x", U"- y"}, {}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    InlineLinks, Markdown,
    testing::Values(
        LayoutCase{"LinkInText",
                   "See [the docs](/docs) now",
                   80,
                   {U"See the docs now"},
                   {{4, 12, "/docs"}}},
        LayoutCase{"NestedBracketsStayInTheText", "[a [b] c](u)", 80, {U"a [b] c"}, {{0, 7, "u"}}},
        LayoutCase{"NoParenthesisNoLink", "[x] y", 80, {U"[x] y"}, {}},
        LayoutCase{"BracketInsideAWordOpensNoLink", "x[y](z)", 80, {U"x[y](z)"}, {}},
        LayoutCase{"UnclosedTargetOpensNoLink", "[x](y\n[x](", 80, {U"[x](y", U"[x]("}, {}},
        LayoutCase{"BracketAtTheLineEnd", "a [", 80, {U"a ["}, {}},
        LayoutCase{"UnmatchedOpenerBeforeALink", "[[a](b)", 80, {U"[a"}, {{1, 2, "b"}}},
        LayoutCase{"TargetEndsAtTheFirstParenthesis",
                   "[a](x(y)z) [b](c)d)",
                   80,
                   {U"az) bd)"},
                   {{0, 1, "x(y"}, {4, 5, "c"}}},
        LayoutCase{"EmptyTextAndEmptyTarget", "[](u)[v]()", 80, {U"v"}, {{0, 0, "u"}, {0, 1, ""}}},
        LayoutCase{"LinkTextWrapsWithTheIndent",
                   "  * [one two three](u)",
                   8,
                   {U"  * one ", U"    two ", U"    three"},
                   {{4, 27, "u"}}},
        LayoutCase{
            "LinkTextWrapsWithThePrefix", "> [aa bb](u)", 5, {U"> aa ", U"> bb"}, {{2, 10, "u"}}},
        LayoutCase{"LiteralBracketHasNoWrapTest", "ab [x", 3, {U"ab [", U"x"}, {}},
        LayoutCase{"LinksOnLaterRows", "a\n[b](c)", 80, {U"a", U"b"}, {{2, 3, "c"}}},
        // An over-long LF in link text starts a new row with the item's indent.
        LayoutCase{"DecodedLineFeedInLinkText",
                   "* [a\xC0\x8A"
                   "b\xC0\x8D"
                   "c](u) d\xC0\x8A"
                   "e",
                   80,
                   {U"* a", U"  bc de"},
                   {{2, 8, "u"}}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Images, Markdown,
    testing::Values(
        LayoutCase{"ImageWithAlt", "![logo](img.png)", 80, {U"[IMG:logo]"}, {{0, 10, "img.png"}}},
        LayoutCase{"ImageWithoutAlt", "![](a.png)", 80, {U"[IMG]"}, {{0, 5, "a.png"}}},
        LayoutCase{"ImageWithoutTarget", "![x]", 80, {U"[IMG:x]"}, {{0, 7, ""}}},
        LayoutCase{"ImageWithoutClosingBracket", "![x(y)", 80, {U"[IMG]"}, {{0, 5, ""}}},
        LayoutCase{"ImageTargetMustFollowTheBracket",
                   "![x] (y)\n![x](y",
                   80,
                   {U"[IMG:x]", U"[IMG:x]"},
                   {{0, 7, ""}, {8, 15, ""}}},
        LayoutCase{"ImageAltNestsAndTheRestIsDropped",
                   "![a [b]](t) more [c](d)",
                   80,
                   {U"[IMG:a [b]]"},
                   {{0, 11, "t"}}},
        LayoutCase{"ImageAltWrapsWithoutIndent",
                   "![one two](t)",
                   6,
                   {U"[IMG:", U"one ", U"two]"},
                   {{0, 15, "t"}}},
        LayoutCase{"ImageOnlyAtTheLineStart", "see ![x](y)", 80, {U"see ![x](y)"}, {}},
        LayoutCase{"DecodedLineFeedInAltBreaksWithoutIndent",
                   "![a\xC0\x8A\xC0\x8A"
                   "b](i)",
                   80,
                   {U"[IMG:a", U"", U"b]"},
                   {{0, 10, "i"}}}),
    caseName);

// The inline scan finds every link in one pass; this is the plain reading of
// the rule, scanning forward from each '[', to hold it against.
void referenceInline(LayoutWriter& writer, std::string_view line, std::vector<Link>& links) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '[') {
            std::size_t close = i + 1;
            for (int depth = 1; close < line.size(); ++close) {
                depth += line[close] == '[' ? 1 : line[close] == ']' ? -1 : 0;
                if (depth == 0) {
                    break;
                }
            }
            std::size_t paren = std::string_view::npos;
            if (close + 1 < line.size() && line[close + 1] == '(') {
                paren = line.find(')', close + 2);
            }
            if (paren != std::string_view::npos) {
                std::uint64_t start = writer.text.size();
                writer.appendWords(line.substr(i + 1, close - i - 1));
                links.push_back({start,
                                 writer.text.size(),
                                 std::string(line.substr(close + 2, paren - close - 2)),
                                 {}});
                i = paren + 1;
            } else {
                writer.append(U'[');
                ++i;
            }
            continue;
        }
        std::size_t length = line[i] == ' ' ? 1 : std::min(line.find(' ', i), line.size()) - i;
        writer.appendRun(line.substr(i, length));
        i += length;
    }
}

TEST(MarkdownInline, MatchesTheForwardScanOnEveryShortLine) {
    constexpr std::string_view alphabet = "[]()a ";
    std::string line;
    // Every line of up to six bytes over the alphabet, as a counter in base 6.
    for (int length = 1; length <= 6; ++length) {
        std::vector<std::size_t> digits(std::size_t(length), 0);
        while (true) {
            line.clear();
            for (std::size_t d : digits) {
                line += alphabet[d];
            }
            // A text line: "a" first keeps every other kind out.
            std::string body = "a" + line;
            FlatDocument doc = layoutMarkdown(body, {0, 0, 3 * 8, 480}, test::cell8x16);
            LayoutWriter writer({0, 0, 3 * 8, 480}, test::cell8x16);
            std::vector<Link> links;
            referenceInline(writer, body, links);
            writer.newLine();
            ASSERT_EQ(doc.text, writer.text) << body;
            ASSERT_EQ(doc.links, links) << body;

            std::size_t d = 0;
            while (d < digits.size() && ++digits[d] == alphabet.size()) {
                digits[d++] = 0;
            }
            if (d == digits.size()) {
                break;
            }
        }
    }
}

}  // namespace
}  // namespace quillmoss
