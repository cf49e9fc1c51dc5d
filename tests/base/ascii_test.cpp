#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmoss {
namespace {

TEST(Ascii, LowersOnlyTheLettersAToZ) {
    std::string text = "AZaz@[`{09 \xC3\x89\xC3\xA9";
    lowercase(text);
    EXPECT_EQ(text, "azaz@[`{09 \xC3\x89\xC3\xA9");
    EXPECT_EQ(asciiLower('Q'), 'q');
    EXPECT_EQ(asciiLower('\xC9'), '\xC9');
}

TEST(Ascii, ComparesInAnyCase) {
    EXPECT_TRUE(equalsFolded("Text/HTML", "text/html"));
    EXPECT_TRUE(equalsFolded("text/html", "TEXT/html"));
    EXPECT_TRUE(equalsFolded("", ""));
    EXPECT_FALSE(equalsFolded("text/htm", "text/html"));
    EXPECT_FALSE(equalsFolded("text/html", "text/htm"));
    EXPECT_FALSE(equalsFolded("@", "`"));
    EXPECT_FALSE(equalsFolded("\xC3\x89", "\xC3\xA9"));
}

TEST(Ascii, StartsWithInAnyCase) {
    EXPECT_TRUE(startsWithFolded("GEMINI://host/", "gemini:"));
    EXPECT_TRUE(startsWithFolded("gemini:", "gemini:"));
    EXPECT_TRUE(startsWithFolded("anything", ""));
    EXPECT_FALSE(startsWithFolded("gemini", "gemini:"));
    EXPECT_FALSE(startsWithFolded("", "gemini:"));
    EXPECT_FALSE(startsWithFolded("geminis://host/", "gemini:"));
}

}  // namespace
}  // namespace quillmoss
