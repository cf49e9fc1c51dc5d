#include "doc/gemini.h"

#include <gtest/gtest.h>

#include <string>

#include "doc/layout_case.h"

namespace quillmoss {
namespace {

using test::LayoutCase;

class Gemini : public testing::TestWithParam<LayoutCase> {};

TEST_P(Gemini, LaysOutRowsAndLinks) {
    test::expectLayout(layoutGemini, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    LineKinds, Gemini,
    testing::Values(
        LayoutCase{"EmptyBody", "", 80, {}, {}},
        LayoutCase{"EmptyLinesAreEmptyRows", "a\n\nb", 80, {U"a", U"", U"b"}, {}},
        LayoutCase{"AnyLineEndEndsALine", "a\r\nb\rc\n", 80, {U"a", U"b", U"c"}, {}},
        LayoutCase{"HeadingIsAnOrdinaryLineAndTheTitle", "# Title", 80, {U"# Title"}, {}, "Title"},
        LayoutCase{"TitleIsTheFirstHeadingWithText",
                   "intro\n#\n```\n# code\n```\n###  Sub  title \n# Later",
                   80,
                   {U"intro", U"#", U"    # code", U"###  Sub  title ", U"# Later"},
                   {},
                   "Sub  title"},
        LayoutCase{"TokensWrapAsWholes", "one two three", 8, {U"one two ", U"three"}, {}},
        LayoutCase{"LoneSpaceAtTheEdgeIsDropped", "abcd efgh", 4, {U"abcd", U"efgh"}, {}},
        LayoutCase{"LongerBlankRunIsCarried", "abcd  efgh", 4, {U"abcd", U"  ", U"efgh"}, {}},
        LayoutCase{"TabsShowNothing", "a\tb \t c", 80, {U"ab  c"}, {}},
        LayoutCase{"TokenWiderThanTheRowBreaksFirst", "abcdefghij", 4, {U"", U"abcdefghij"}, {}},
        LayoutCase{"TokensCountCodePoints",
                   "\xC3\xA9\xC3\xA9\xC3\xA9 x",
                   3,
                   {U"\u00E9\u00E9\u00E9", U"x"},
                   {}},
        LayoutCase{"PreformattedBlock", "```\na\n\nb\n```", 80, {U"    a", U"", U"    b"}, {}},
        LayoutCase{
            "ToggleLinesShowNothing", "```python\n  x\n```end\ny", 80, {U"      x", U"y"}, {}},
        LayoutCase{"PreformattedLineWrapsByCharacterWithoutIndent",
                   "```\n0123456789\n```",
                   10,
                   {U"    012345", U"6789"},
                   {}},
        LayoutCase{"ExactlyFullPreformattedRowIsFollowedByAnEmptyRow",
                   "```\n012345\nnext\n```",
                   10,
                   {U"    012345", U"", U"    next"},
                   {}},
        LayoutCase{"PreformattedRowNarrowerThanTheIndent", "```\nab\n```", 2, {U"    a", U"b"}, {}},
        LayoutCase{"PreformattedTabIsASpaceControlsDropped",
                   "```\na\tb\x01"
                   "c  d\n```",
                   80,
                   {U"    a bc  d"},
                   {}},
        LayoutCase{"PreformattedLinesAreNotInterpreted",
                   "```\n=> /x\n* y\n> z\n```\n=> /w",
                   80,
                   {U"    => /x", U"    * y", U"    > z", U"/w"},
                   {{26, 29, "/w"}}},
        LayoutCase{"UnterminatedBlockEndsWithTheDocument", "```\nabc", 80, {U"    abc"}, {}},
        LayoutCase{"LinkLineShowsItsLabel",
                   "=>  gemini://h/p   Some page",
                   80,
                   {U"Some page"},
                   {{0, 10, "gemini://h/p"}}},
        LayoutCase{
            "LinkWithoutLabelShowsItsTarget", "=> /about", 80, {U"/about"}, {{0, 7, "/about"}}},
        LayoutCase{"LinkWithoutSpaceAfterTheArrow", "=>x y", 80, {U"y"}, {{0, 2, "x"}}},
        LayoutCase{"BareArrowIsAnEmptyLink", "=>", 80, {U""}, {{0, 1, ""}}},
        LayoutCase{"LinkLabelKeepsTabsAsSpaces",
                   "=>\tx\t\tlabel\twith tab",
                   80,
                   {U"label with tab"},
                   {{0, 15, "x"}}},
        LayoutCase{
            "LinkLabelOverflowsTheRow", "=> u a long label", 4, {U"a long label"}, {{0, 13, "u"}}},
        LayoutCase{"LinksOnLaterRowsCountFromTheTextStart",
                   "ab\n=> u\n=> v w",
                   80,
                   {U"ab", U"u", U"w"},
                   {{3, 5, "u"}, {5, 7, "v"}}},
        LayoutCase{"QuoteRowsRepeatThePrefix",
                   "> one two three",
                   8,
                   {U"> one ", U"> two ", U"> three"},
                   {}},
        LayoutCase{"QuoteNeedsASpace", ">quote me", 6, {U">quote", U"me"}, {}},
        LayoutCase{
            "ListRowsAreIndented", "* one two three", 8, {U"* one ", U"  two ", U"  three"}, {}},
        LayoutCase{"ListNeedsASpace", "*item two", 6, {U"*item ", U"two"}, {}},
        // Over-long forms of LF and CR.
        LayoutCase{"DecodedLineFeedBreaksALinkRow",
                   "=> u \xC0\x8A"
                   "a\xC0\x8D"
                   "b",
                   80,
                   {U"", U"ab"},
                   {{0, 4, "u"}}},
        LayoutCase{"DecodedLineFeedBreaksAPreformattedRowWithoutIndent",
                   "```\n\xC0\x8A"
                   "ab\n```",
                   80,
                   {U"    ", U"ab"},
                   {}},
        LayoutCase{"NoWrapTestAfterADecodedLineFeed",
                   "```\nab\xC0\x8A"
                   "c\n```",
                   6,
                   {U"    ab", U"", U"c"},
                   {}},
        LayoutCase{"TextTokensDropADecodedLineFeed",
                   "a\xC0\x8A"
                   "b c",
                   80,
                   {U"ab c"},
                   {}},
        LayoutCase{"NothingLeaksIntoTheNextLine",
                   "> a b\n* c d\ne f",
                   3,
                   {U"> a", U"> b", U"* c", U"  d", U"e f"},
                   {}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmoss
