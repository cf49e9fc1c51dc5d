#include "base/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quillmoss {
namespace {

struct DecodeCase {
    std::string bytes;
    std::u32string codePoints;

    friend void PrintTo(const DecodeCase& c, std::ostream* os) {
        for (unsigned char b : c.bytes) {
            *os << std::hex << int(b) << ' ';
        }
    }
};

class DecodeUtf8 : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, YieldsCodePointsAndCountsThem) {
    const DecodeCase& c = GetParam();
    std::u32string decoded;
    const char* p = c.bytes.data();
    const char* end = p + c.bytes.size();
    while (p < end) {
        char32_t cp = 0xDEAD;
        const char* next = decodeUtf8(p, end, cp);
        ASSERT_GT(next, p);
        ASSERT_LE(next, end);
        p = next;
        decoded.push_back(cp);
    }
    EXPECT_EQ(decoded, c.codePoints);
    EXPECT_EQ(utf8Length(c.bytes), c.codePoints.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8,
    testing::Values(
        DecodeCase{"abc", U"abc"}, DecodeCase{"\xC3\xA9", U"\u00E9"},
        DecodeCase{"\xE9"
                   "a",
                   U"\u00E9a"},  // a stray byte stands for its Latin-1 character
        DecodeCase{"\xC0\x80", std::u32string(1, U'\0')},  // over-long forms pass through
        DecodeCase{"\xE2\x80\x94", U"\u2014"}, DecodeCase{"\xF0\x9F\x98\x80", U"\U0001F600"},
        DecodeCase{"\xF4\x90\x80\x80", std::u32string(1, char32_t(0x110000))},
        DecodeCase{"\xED\xA0\x80", std::u32string(1, char32_t(0xD800))},  // surrogate kept
        DecodeCase{"\x80\xBF", U"\u0080\u00BF"},                          // lone continuations
        DecodeCase{"\xE2\x82", U"\u00E2\u0082"},                          // truncated at the end
        DecodeCase{"\xE2\x82"
                   "a",
                   U"\u00E2\u0082a"},                                           // broken by ASCII
        DecodeCase{"\xF8\x88\x80\x80\x80", U"\u00F8\u0088\u0080\u0080\u0080"},  // no 5-byte form
        DecodeCase{"\xC3", U"\u00C3"}, DecodeCase{"", U""}));

TEST(DecodeUtf8, AtTheEndYieldsZero) {
    const char bytes[] = "x";
    char32_t cp = 'q';
    EXPECT_EQ(decodeUtf8(bytes + 1, bytes + 1, cp), bytes + 1);
    EXPECT_EQ(cp, U'\0');
}

TEST(AppendUtf8, EncodesStandardFormsAndSkipsValuesAboveTheRange) {
    std::string out;
    appendUtf8(out, U"a\u00E9\u20AC\U0001F600\n");
    EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n");
    out.clear();
    appendUtf8(out, std::u32string{U'x', char32_t(0x110000), U'y'});
    EXPECT_EQ(out, "xy");
    // Runs of ASCII of every length between the others, which are written
    // four at a time.
    out = "<";
    appendUtf8(out, U"abc\u00E9defgh\U0001F600ijklmn" + std::u32string(1, char32_t(0x110000)) +
                        U"opqr\u20ACs");
    EXPECT_EQ(out,
              "<abc\xC3\xA9"
              "defgh\xF0\x9F\x98\x80ijklmnopqr\xE2\x82\xACs");
}

TEST(DisplayableUtf8, ReplacesIllFormedSequencesAndDropsControls) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xE9"
         "b",
         "a" + fffd + "b"},                               // Latin-1 byte
        {"\xC0\x80", fffd + fffd},                        // over-long NUL
        {"\xE0\x80\x8A", fffd + fffd + fffd},             // over-long LF
        {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
        {"\xE2\x82", fffd},                               // cut short: one for the start
        {"\xE2\x82x", fffd + "x"},
        {"\xFF\x80", fffd + fffd},
        {std::string("tab\there\0cut\x7F\r\n", 15), "tabherecut"},
        {"c1 \xC2\x85 nel", "c1  nel"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayableUtf8(c.bytes), c.shown) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace quillmoss
