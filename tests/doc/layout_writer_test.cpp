#include "doc/layout_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include "support/layout_cell.h"

namespace quillmoss {
namespace {

// Cells are 8 x 16 pixels in every case.
struct WriterCase {
    const char* name;
    int widthCells;   // wrap width of the area, in cells
    int startColumn;  // cells already on the row
    int indent;
    std::string prefix;
    std::function<void(LayoutWriter&)> op;
    std::u32string text;  // what the operation appended
    int column;           // x afterwards, in cells
    int row;              // y afterwards, in rows

    friend void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }
};

class WriterOps : public testing::TestWithParam<WriterCase> {};

TEST_P(WriterOps, AppendAndWrapAsDescribed) {
    const WriterCase& c = GetParam();
    LayoutWriter w({0, 0, c.widthCells * 8, 480}, test::cell8x16);
    for (int i = 0; i < c.startColumn; ++i) {
        w.append(U'.');
    }
    w.indent = c.indent;
    w.prefix = c.prefix;
    c.op(w);
    EXPECT_EQ(w.text.substr(std::size_t(c.startColumn)), c.text);
    EXPECT_EQ(w.x, c.column * 8);
    EXPECT_EQ(w.y, c.row * 16);
}

auto run(std::string bytes) {
    return [bytes](LayoutWriter& w) { w.appendRun(bytes); };
}
auto words(std::string bytes) {
    return [bytes](LayoutWriter& w) { w.appendWords(bytes); };
}
auto plain(std::string bytes) {
    return [bytes](LayoutWriter& w) { w.appendWordsPlain(bytes); };
}
auto ascii(std::string bytes) {
    return [bytes](LayoutWriter& w) { w.appendAscii(bytes); };
}
auto decoded(std::string bytes, LineFeed lineFeed) {
    return [bytes, lineFeed](LayoutWriter& w) { w.appendDecoded(bytes, true, lineFeed); };
}

// Over-long forms of LF and CR: bytes that are no line end, decoded to one.
const std::string lf = "\xC0\x8A";
const std::string cr = "\xC0\x8D";

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterOps,
    testing::Values(
        WriterCase{"NewLineWritesIndentThenPrefix", 80, 3, 2, "> ",
                   [](LayoutWriter& w) { w.newLine(); }, U"\n  > ", 4, 1},
        WriterCase{"NegativeIndentWritesNoSpaces", 80, 0, -3, "",
                   [](LayoutWriter& w) { w.newLine(); }, U"\n", 0, 1},
        WriterCase{"BreakLineSkipsIndentAndPrefix", 80, 3, 2, "> ",
                   [](LayoutWriter& w) { w.breakLine(); }, U"\n", 0, 1},
        WriterCase{"TabIsFourSpacesWithoutWrap", 2, 2, 0, "",
                   [](LayoutWriter& w) { w.appendTab(); }, U"    ", 6, 0},
        WriterCase{"RunThatFitsStays", 10, 5, 0, "", run("abcde"), U"abcde", 10, 0},
        WriterCase{"RunThatOverflowsWrapsFirst", 10, 6, 1, "|", run("abcde"), U"\n |abcde", 7, 1},
        WriterCase{"LoneSpaceAtTheEdgeIsDropped", 10, 10, 1, "", run(" "), U"\n ", 1, 1},
        WriterCase{"TwoSpacesAtTheEdgeAreCarried", 10, 10, 0, "", run("  "), U"\n  ", 2, 1},
        WriterCase{"RunDropsControlsAndCountsCodePoints", 5, 0, 0, "", run("\xC3\xA9\t\r\nb"),
                   U"\u00E9b", 2, 0},
        WriterCase{"RunWiderThanTheRowOverflowsIt", 3, 0, 0, "", run("abcdef"), U"\nabcdef", 6, 1},
        // A dropped TAB still counts in the wrap test, for short and long runs.
        WriterCase{"RunWidthCountsDroppedControls", 6, 1, 0, "", run("ab\tcd"), U"abcd", 5, 0},
        WriterCase{"RunWidthCountsDroppedControlsAndWraps", 6, 2, 0, "", run("ab\tcd"), U"\nabcd",
                   4, 1},
        WriterCase{"LongRunFits", 80, 8, 0, "",
                   run(std::string(30, 'a') + "\t\xC3\xA9" + std::string(40, 'b')),
                   std::u32string(30, U'a') + U"\u00E9" + std::u32string(40, U'b'), 79, 0},
        WriterCase{"LongRunWraps", 80, 9, 0, "",
                   run(std::string(30, 'a') + "\t\xC3\xA9" + std::string(40, 'b')),
                   U"\n" + std::u32string(30, U'a') + U"\u00E9" + std::u32string(40, U'b'), 71, 1},
        WriterCase{"EmptyRunDoesNothing", 0, 0, 0, "", run(""), U"", 0, 0},
        WriterCase{"WordsWrapWithIndentAndPrefix", 4, 0, 2, "> ", words("one two"),
                   U"one \n  > two", 7, 1},
        WriterCase{"WordEndingAtTheEdgeStays", 7, 0, 0, "", words("one two"), U"one two", 7, 0},
        WriterCase{"OverflowingSpaceIsCarried", 3, 0, 0, "", words("one two"), U"one\n \ntwo", 3,
                   2},
        WriterCase{"WordsStopAtALineEnd", 80, 0, 0, "", words("a\nb"), U"a", 1, 0},
        WriterCase{"WordsStopAtACarriageReturn", 80, 0, 0, "", words("a b\r\nc"), U"a b", 3, 0},
        WriterCase{"WordsDropTabs", 80, 0, 0, "", words("a\tb"), U"ab", 2, 0},
        WriterCase{"LongWordBreaksFirstEvenAtRowStart", 80, 0, 0, "", words(std::string(100, 'w')),
                   U"\n" + std::u32string(100, U'w'), 100, 1},
        WriterCase{"PlainWordsWrapWithoutIndent", 4, 0, 2, "> ", plain("one two"), U"one \ntwo", 3,
                   1},
        WriterCase{"PlainWordsShowTabAsSpace", 80, 0, 0, "",
                   plain("a\tb\x01"
                         "c"),
                   U"a bc", 4, 0},
        WriterCase{"PlainWordsStopAtALineEnd", 80, 0, 0, "", plain("a\r\nb"), U"a", 1, 0},
        WriterCase{"DecodedLineFeedInWordsStartsANewRow", 80, 0, 2, "> ",
                   words("a" + lf + "b c" + cr + "d"), U"a\n  > b cd", 8, 1},
        WriterCase{"DecodedLineFeedInPlainWordsBreaks", 80, 0, 2, "> ", plain("a" + lf + "b"),
                   U"a\nb", 1, 1},
        // The wrap test still counts the line end as a cell of the word.
        WriterCase{"WordWithADecodedLineFeedWrapsAsAWhole", 4, 2, 0, "", words("ab" + lf + "c"),
                   U"\nab\nc", 1, 2},
        WriterCase{"DecodedLineFeedCanBeDropped", 80, 0, 0, "",
                   decoded("a" + lf + "b", LineFeed::Dropped), U"ab", 2, 0},
        WriterCase{"DecodedLineFeedCanBreak", 80, 0, 3, "|",
                   decoded("a" + lf + "b" + cr + "\tc", LineFeed::Breaks), U"a\nb c", 3, 1},
        WriterCase{"DecodedLineFeedCanStartANewLine", 80, 0, 3, "|",
                   decoded(lf + lf + "b", LineFeed::NewLine), U"\n   |\n   |b", 5, 2},
        WriterCase{"AsciiGoesInPastTheEdge", 3, 1, 2, ">", ascii("a b~"), U"a b~", 5, 0},
        WriterCase{"AsciiLongerThanItsBuffer", 80, 0, 0, "", ascii(std::string(600, 'x') + "y"),
                   std::u32string(600, U'x') + U"y", 601, 0},
        WriterCase{"RunDropsADecodedLineFeed", 80, 0, 0, "", run("a" + lf + "b"), U"ab", 2, 0}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

// Rows and columns past the int range: the positions stay at the largest
// int, and a row that full still wraps every run.
TEST(LayoutWriter, PositionsPastTheIntRangeStayAtItsEnd) {
    LayoutWriter w({0, 0, 640, 480}, {1 << 30, 1 << 30});
    w.append(U'a');
    EXPECT_EQ(w.x, 1 << 30);
    w.append(U'b');
    w.append(U'c');
    EXPECT_EQ(w.x, INT_MAX);
    EXPECT_TRUE(w.overflows(0));
    w.appendRun("d");
    EXPECT_EQ(w.text, U"abc\nd");
    EXPECT_EQ(w.x, 1 << 30);
    EXPECT_EQ(w.y, 1 << 30);
    w.breakLine();
    w.breakLine();
    EXPECT_EQ(w.y, INT_MAX);
}

}  // namespace
}  // namespace quillmoss
