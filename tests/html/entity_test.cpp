#include "html/entity.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmoss {
namespace {

TEST(DecodeEntity, RecognisesFourNamesAndDecimalNumbers) {
    struct {
        std::string bytes;
        bool found;
        char32_t character;
        std::size_t length;
    } cases[] = {
        {"&amp;", true, U'&', 5},
        {"&amp;rest", true, U'&', 5},
        {"&gt;", true, U'>', 4},
        {"&lt;b", true, U'<', 4},
        {"&quot;", true, U'"', 6},
        {"&#65;", true, U'A', 5},
        {"&#;", true, 0, 3},
        {"&#0065;x", true, U'A', 7},
        {"&#233;", true, U'\u00E9', 6},
        {"&#128512;", true, U'\U0001F600', 9},
        {"&#1114111;", true, U'\U0010FFFF', 10},
        {"&#1114112;", true, U'\uFFFD', 10},
        {"&#55296;", true, U'\uFFFD', 8},        // a surrogate
        {"&#57343;", true, U'\uFFFD', 8},        // the last surrogate
        {"&#57344;", true, U'\uE000', 8},        // just past them
        {"&#9999999999;", true, U'\uFFFD', 13},  // ten digits are allowed
        {"&#00000000065;", false, 0, 0},         // eleven are not
        {"&#65", false, 0, 0},
        {"&#6a;", false, 0, 0},
        {"&#x41;", false, 0, 0},
        {"&#65 ;", false, 0, 0},
        {"&amp", false, 0, 0},
        {"&AMP;", false, 0, 0},
        {"&nbsp;", false, 0, 0},
        {"&", false, 0, 0},
        {"", false, 0, 0},
        {"amp;", false, 0, 0},
    };
    for (const auto& c : cases) {
        DecodedEntity e = decodeEntity(c.bytes);
        EXPECT_EQ(e.found, c.found) << c.bytes;
        if (c.found) {
            EXPECT_EQ(e.character, c.character) << c.bytes;
            EXPECT_EQ(e.length, c.length) << c.bytes;
        }
    }
}

// A run of '&#' and digits without the closing ';' is common in pasted data;
// each '&' must not look further than a reference can be long.
TEST(DecodeEntity, LooksNoFurtherThanTheLongestReference) {
    std::string run = "&#1234567890" + std::string(1000, '1') + ";";
    EXPECT_FALSE(decodeEntity(run).found);
}

TEST(NextCharacter, DecodesReferencesElseUtf8) {
    EXPECT_EQ(nextCharacter("&lt;x").character, U'<');
    EXPECT_EQ(nextCharacter("&lt;x").length, 4u);
    EXPECT_EQ(nextCharacter("&x").character, U'&');
    EXPECT_EQ(nextCharacter("&x").length, 1u);
    EXPECT_EQ(nextCharacter("\xC3\xA9").character, U'\u00E9');
    EXPECT_EQ(nextCharacter("\xC3\xA9").length, 2u);
    EXPECT_EQ(nextCharacter("\xE9x").character, U'\u00E9');
    EXPECT_EQ(nextCharacter("\xE9x").length, 1u);
}

}  // namespace
}  // namespace quillmoss
