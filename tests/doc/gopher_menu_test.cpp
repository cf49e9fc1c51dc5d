#include "doc/gopher_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "doc/layout_case.h"

namespace quillmoss {
namespace {

using test::LayoutCase;

class GopherMenu : public testing::TestWithParam<LayoutCase> {};

TEST_P(GopherMenu, LaysOutRowsAndLinks) {
    test::expectLayout(layoutGopherMenu, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    LineKinds, GopherMenu,
    testing::Values(
        LayoutCase{"EmptyBody", "", 80, {}, {}},
        LayoutCase{"ItemLinksToHostPortTypeAndSelector",
                   "1Home page\t/home\th\t70",
                   80,
                   {U"Home page"},
                   {{0, 9, "gopher://h:70/1/home"}}},
        LayoutCase{"InformationLineHasNoLink", "iWelcome\t\th\t70", 80, {U"Welcome"}, {}},
        LayoutCase{"ErrorLineHasNoLink", "3Not found\t\terror.host\t1", 80, {U"Not found"}, {}},
        LayoutCase{"FewerThanThreeTabsIsShownWhole", "1Menu\t/m", 80, {U"1Menu /m"}, {}},
        LayoutCase{"PortKeepsAFourthField",
                   "0About\tabout.txt\th\t70\t+",
                   80,
                   {U"About"},
                   {{0, 5, "gopher://h:70\t+/0about.txt"}}},
        LayoutCase{"FieldsAreJoinedWithoutEscaping",
                   "7Search here\t/find?q a\th\t70",
                   80,
                   {U"Search here"},
                   {{0, 11, "gopher://h:70/7/find?q a"}}},
        LayoutCase{"EmptyFields", "1\t\t\t", 80, {U""}, {{0, 0, "gopher://:/1"}}},
        LayoutCase{"LeadingTabIsTypeAndSeparator",
                   "\tA\tB\tC\tD",
                   80,
                   {U"A B C D"},
                   {{0, 7, "gopher://B:C\tD/\tA"}}},
        LayoutCase{"DotLineIsSkippedAndLaterLinesShown",
                   "iA\t\th\t1\r\n.\r\n1B\t/b\th\t1\r\n.\r\n",
                   80,
                   {U"A", U"B"},
                   {{2, 3, "gopher://h:1/1/b"}}},
        LayoutCase{"OnlyALoneDotIsSkipped", "..\n .\n", 80, {U"..", U" ."}, {}},
        LayoutCase{"EmptyLineIsAnEmptyRow", "a\n\nb", 80, {U"a", U"", U"b"}, {}},
        LayoutCase{"DisplayOverflowsTheRow",
                   "1A long display\t/\th\t70",
                   4,
                   {U"A long display"},
                   {{0, 14, "gopher://h:70/1/"}}},
        LayoutCase{"DisplayCountsCodePointsAndDropsControls",
                   "1caf\xC3\xA9\x01!\t/c\th\t70",
                   80,
                   {U"caf\u00E9!"},
                   {{0, 5, "gopher://h:70/1/c"}}},
        LayoutCase{"LinksOnLaterRowsCountFromTheTextStart",
                   "iHello\t\th\t70\n0Text\t/t\th\t70\n9Binary\t/b\th\t70",
                   80,
                   {U"Hello", U"Text", U"Binary"},
                   {{6, 10, "gopher://h:70/0/t"}, {11, 17, "gopher://h:70/9/b"}}},
        // Over-long forms of LF and CR: an LF ends the row inside the link,
        // a CR is dropped, and the selector keeps its bytes as they are.
        LayoutCase{"DecodedLineFeedBreaksTheDisplay",
                   "1a\xC0\x8A\xC0\x8D"
                   "b\t/s\xC0\x8A\th\t70",
                   80,
                   {U"a", U"b"},
                   {{0, 3, "gopher://h:70/1/s\xC0\x8A"}}},
        LayoutCase{"DecodedLineFeedInAnInformationLine",
                   "i\xC0\x8A\t\th\t70\nix\t\th\t70",
                   80,
                   {U"", U"", U"x"},
                   {}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmoss
