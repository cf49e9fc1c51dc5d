#include "doc/plain_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/layout_cell.h"

namespace quillmoss {
namespace {

struct ExpectedLink {
    std::uint64_t start;
    std::uint64_t end;
    std::string target;
};

struct PlainCase {
    const char* name;
    std::string body;
    std::u32string text;
    std::vector<ExpectedLink> links;

    friend void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }
};

class PlainText : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainText, LaysOutRowsAndLinks) {
    const PlainCase& c = GetParam();
    FlatDocument doc = layoutPlainText(c.body, {0, 0, 64, 480}, test::cell8x16);
    EXPECT_EQ(doc.text, c.text);
    std::vector<ExpectedLink> links;
    for (const Link& l : doc.links) {
        EXPECT_TRUE(l.anchor.empty());
        links.push_back({l.start, l.end, l.target});
    }
    ASSERT_EQ(links.size(), c.links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].start, c.links[i].start) << i;
        EXPECT_EQ(links[i].end, c.links[i].end) << i;
        EXPECT_EQ(links[i].target, c.links[i].target) << i;
    }
    std::size_t rows = std::count(doc.text.begin(), doc.text.end(), U'\n');
    EXPECT_EQ(doc.bounds, (RectT<int>{0, 0, 64, int(rows) * 16}));
    EXPECT_TRUE(doc.title.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainText,
    testing::Values(
        PlainCase{"OneLine", "abc", U"abc\n", {}},
        PlainCase{"CrLfLines", "abc\r\n\r\ndef", U"abc\n\ndef\n", {}},
        PlainCase{"CrOnlyLines", "a\rb\r", U"a\nb\n", {}},
        PlainCase{"LfCrEndsTwoLines", "a\n\rb", U"a\n\nb\n", {}},
        PlainCase{"TrailingTerminatorAddsNoRow", "a\n", U"a\n", {}},
        PlainCase{"EmptyBody", "", U"", {}},
        PlainCase{"TabIsOneSpaceControlsDropped",
                  "a\tb\x01\x7f"
                  "c",
                  U"a b\x7f"
                  "c\n",
                  {}},
        PlainCase{"NoWrapPastTheWidth", std::string(20, 'x'), std::u32string(20, U'x') + U"\n", {}},
        PlainCase{"MultiByteCharacterBeforeAddress",
                  "\xC3\xA9 http://h",
                  U"\u00E9 http://h\n",
                  {{2, 10, "http://h"}}},
        PlainCase{"DroppedControlsBeforeAddress",
                  "\x01\x02http://h",
                  U"http://h\n",
                  {{0, 8, "http://h"}}},
        PlainCase{"LinksOnLaterRowsCountFromTheRowStart",
                  "ab\ngopher://g/1",
                  U"ab\ngopher://g/1\n",
                  {{3, 15, "gopher://g/1"}}},
        PlainCase{"TwoAddressesInTableOrder",
                  "http://a/ https://b/",
                  U"http://a/ https://b/\n",
                  {{0, 9, "http://a/"}, {10, 20, "https://b/"}}},
        PlainCase{"EarliestAddressOfAnySchemeFirst",
                  "gophers://s/ https://a/ http://b/ gopher://g/",
                  U"gophers://s/ https://a/ http://b/ gopher://g/\n",
                  {{0, 12, "gophers://s/"},
                   {13, 23, "https://a/"},
                   {24, 33, "http://b/"},
                   {34, 45, "gopher://g/"}}},
        PlainCase{"SentencePunctuationAfterAnAddressIsLeftOut",
                  "http://a. http://b, http://c; http://d: http://e! http://f?",
                  U"http://a. http://b, http://c; http://d: http://e! http://f?\n",
                  {{0, 8, "http://a"},
                   {10, 18, "http://b"},
                   {20, 28, "http://c"},
                   {30, 38, "http://d"},
                   {40, 48, "http://e"},
                   {50, 58, "http://f"}}},
        PlainCase{"RunOfPunctuationIsLeftOut",
                  "http://h/a?!.),",
                  U"http://h/a?!.),\n",
                  {{0, 10, "http://h/a"}}},
        PlainCase{"PunctuationInsideStays",
                  "http://h/a.b,c?d=e:f",
                  U"http://h/a.b,c?d=e:f\n",
                  {{0, 20, "http://h/a.b,c?d=e:f"}}},
        PlainCase{"BalancedParenthesesStay",
                  "http://h/a_(b)",
                  U"http://h/a_(b)\n",
                  {{0, 14, "http://h/a_(b)"}}},
        PlainCase{"OnlyTheUnbalancedParenthesisIsLeftOut",
                  "(see http://h/a_(b)).",
                  U"(see http://h/a_(b)).\n",
                  {{5, 19, "http://h/a_(b)"}}},
        PlainCase{"PrefixIsNeverCut", "http://.", U"http://.\n", {{0, 7, "http://"}}},
        PlainCase{"GophersIsNotGopher", "gophers://x", U"gophers://x\n", {{0, 11, "gophers://x"}}},
        PlainCase{"AddressEndsBeforeAHighByte",
                  "http://h/\xC3\xA9",
                  U"http://h/\u00E9\n",
                  {{0, 9, "http://h/"}}},
        PlainCase{
            "AddressesDoNotCrossLines", "http://a\nb", U"http://a\nb\n", {{0, 8, "http://a"}}},
        PlainCase{"BarePrefixIsALink", "x http://", U"x http://\n", {{2, 9, "http://"}}},
        PlainCase{"ManyHttpsAddressesOnOneLine",
                  "https://a https://b https://c",
                  U"https://a https://b https://c\n",
                  {{0, 9, "https://a"}, {10, 19, "https://b"}, {20, 29, "https://c"}}}),
    [](const testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

// Inputs that must lay out without a crash, in one pass.
TEST(PlainTextBadInput, LaysOutEveryByte) {
    std::string nul("a\0b", 3);
    EXPECT_EQ(layoutPlainText(nul, {0, 0, 640, 480}, test::cell8x16).text, U"ab\n");

    std::string invalid = "\xFF\xFE\xC3\x28\xE2\x28\xA1\xF0\x28\x8C\xBC";
    EXPECT_EQ(layoutPlainText(invalid, {0, 0, 640, 480}, test::cell8x16).text,
              U"\u00FF\u00FE\u00C3(\u00E2(\u00A1\u00F0(\u008C\u00BC\n");

    std::string longLine(100000, 'y');
    longLine += " http://long/";
    FlatDocument doc = layoutPlainText(longLine, {0, 0, 640, 480}, test::cell8x16);
    EXPECT_EQ(doc.text.size(), longLine.size() + 1);
    ASSERT_EQ(doc.links.size(), 1u);
    EXPECT_EQ(doc.links[0].start, 100001u);

    EXPECT_EQ(layoutPlainText("\r\r\r", {0, 0, 1, 480}, test::cell8x16).text, U"\n\n\n");
}

}  // namespace
}  // namespace quillmoss
