#include "doc/graphemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmoss {
namespace {

TEST(Graphemes, CodePointCells) {
    struct Case {
        char32_t c;
        int cells;
    };
    const Case cases[] = {
        {U'a', 1},
        {U' ', 1},
        {U'\u00E9', 1},           // é
        {U'\u4E2D', 2},           // 中
        {U'\uAC00', 2},           // a Hangul syllable
        {U'\uFF21', 2},           // fullwidth A
        {U'\U0001F600', 2},       // a grinning face
        {U'\u200B', 0},           // zero width space
        {U'\u00AD', 0},           // soft hyphen
        {U'\U000E0041', 0},       // tag letter A
        {U'\u0301', 1},           // a lone combining acute
        {U'\u2500', 1},           // box drawing
        {char32_t(0x1FFFFF), 1},  // past Unicode: leniently decoded
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codePointCells(c.c), c.cells) << std::hex << std::uint32_t(c.c);
    }
}

// The clusters of text, as the byte strings nextClusterEnd steps over.
std::vector<std::string> clusters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < text.size();) {
        std::size_t next = nextClusterEnd(text, p);
        out.push_back(text.substr(p, next - p));
        p = next;
    }
    return out;
}

TEST(Graphemes, ClustersJoinMarksSelectorsAndJoinedEmoji) {
    struct Case {
        std::string text;
        std::vector<std::string> clusters;
        std::size_t cells;
    };
    const Case cases[] = {
        {"abc", {"a", "b", "c"}, 3},
        {"e\xCC\x81x", {"e\xCC\x81", "x"}, 2},                                // e + combining acute
        {"\xE4\xB8\xAD\xE6\x96\x87", {"\xE4\xB8\xAD", "\xE6\x96\x87"}, 4},    // 中文
        {"\xE2\x9D\xA4\xEF\xB8\x8F!", {"\xE2\x9D\xA4\xEF\xB8\x8F", "!"}, 3},  // ❤ + VS16: a picture
        // man, zero width joiner, woman: one picture.
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"},
         2},
        // Two regional indicator pairs are two flags.
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
         {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
         2},
        {"\r\nx", {"\r\n", "x"}, 2},
        {"a\xE2\x80\x8B"
         "b",
         {"a", "\xE2\x80\x8B", "b"},
         2},  // zero width space: no cell
        {"\xCC\x81"
         "a",
         {"\xCC\x81", "a"},
         2},                                // a mark opening the text
        {"\xFF\xC3", {"\xFF", "\xC3"}, 2},  // bytes that start nothing
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clusters(c.text), c.clusters) << c.text;
        EXPECT_EQ(textCells(c.text), c.cells) << c.text;
    }
}

TEST(Graphemes, PreviousClusterStartStepsBackOverWholeClusters) {
    const std::string text =
        "a\xE4\xB8\xAD"
        "e\xCC\x81";  // a 中 é
    EXPECT_EQ(previousClusterStart(text, text.size()), 4u);
    EXPECT_EQ(previousClusterStart(text, 4), 1u);
    EXPECT_EQ(previousClusterStart(text, 1), 0u);
    EXPECT_EQ(previousClusterStart(text, 0), 0u);
    // From inside a cluster: the start of the cluster holding the byte before.
    EXPECT_EQ(previousClusterStart(text, 6), 4u);
    EXPECT_EQ(previousClusterStart(text, 100), 4u);
    EXPECT_EQ(nextClusterEnd(text, 100), text.size());
}

}  // namespace
}  // namespace quillmoss
