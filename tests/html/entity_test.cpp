/*
 * Tests the two levels of reference decoding. decodeEntity looks at the start of a byte string and
 * reports whether a complete reference stands there, its one or two code points and how many bytes
 * it takes up; the numeric, named and rejected forms are checked as tables of EntityCase run
 * through expectDecoded. decodeReferences works on a whole string, replacing the references with
 * UTF-8 and leaving the other bytes as they are.
 */
#include "html/entity.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmoss {
namespace {

struct EntityCase {
    std::string bytes;
    bool found;
    char32_t first = 0;
    // Bytes from '&' up to and including ';'. Text behind the reference does not count, so
    // "&amp;rest" gives 5.
    std::size_t length = 0;
    // Placed last so that only the names with two code points have to write it.
    char32_t second = 0;
};

void expectDecoded(const EntityCase& c) {
    DecodedEntity e = decodeEntity(c.bytes);
    EXPECT_EQ(e.found, c.found) << c.bytes;
    // The remaining fields are compared only for a reference that should be found; for the others
    // the cases say nothing about them.
    if (c.found) {
        EXPECT_EQ(e.first, c.first) << c.bytes;
        EXPECT_EQ(e.second, c.second) << c.bytes;
        EXPECT_EQ(e.length, c.length) << c.bytes;
    }
}

// The limit is on the digits written, not on the value: "&#00000000065;" fails with eleven digits
// although it means 65. Within ten digits a number that is no valid code point still counts as
// found and gives U+FFFD, as 1114112 does, one past U+10FFFF.
TEST(DecodeEntity, DecimalNumbers) {
    const EntityCase cases[] = {
        {"&#65;", true, U'A', 5},
        {"&#;", true, 0, 3},  // no digits: U+0000, which every layout then drops
        {"&#0;", true, 0, 4},
        {"&#0065;x", true, U'A', 7},
        {"&#233;", true, U'\u00E9', 6},
        {"&#128512;", true, U'\U0001F600', 9},
        {"&#1114111;", true, U'\U0010FFFF', 10},
        {"&#1114112;", true, U'\uFFFD', 10},
        {"&#55296;", true, U'\uFFFD', 8},        // a surrogate
        {"&#57343;", true, U'\uFFFD', 8},        // the last surrogate
        {"&#57344;", true, U'\uE000', 8},        // just past them
        {"&#9999999999;", true, U'\uFFFD', 13},  // ten digits are allowed
        {"&#00000000065;", false},               // eleven are not
        {"&#65", false},
        {"&#6a;", false},
        {"&#65 ;", false},
        {"&#", false},
    };
    for (const EntityCase& c : cases) {
        expectDecoded(c);
    }
}

// Same rules as for decimal numbers, with one difference: "&#x;" is rejected, while "&#;" is found
// and gives U+0000.
TEST(DecodeEntity, HexadecimalNumbers) {
    const EntityCase cases[] = {
        {"&#x41;", true, U'A', 6},
        {"&#X41;", true, U'A', 6},
        {"&#x00e9;", true, U'\u00E9', 8},
        {"&#xE9;", true, U'\u00E9', 6},
        {"&#x1F600;", true, U'\U0001F600', 9},
        {"&#x10FFFF;", true, U'\U0010FFFF', 10},
        {"&#x110000;", true, U'\uFFFD', 10},
        {"&#xD800;", true, U'\uFFFD', 8},
        {"&#xFFFFFFFFFF;", true, U'\uFFFD', 14},  // ten digits
        {"&#x0;", true, 0, 5},
        {"&#x00000000041;", false},  // eleven digits
        {"&#x;", false},             // hexadecimal needs a digit
        {"&#x41", false},
        {"&#x4G;", false},
        {"&#xx41;", false},
    };
    for (const EntityCase& c : cases) {
        expectDecoded(c);
    }
}

// The length counts the name plus two bytes for '&' and ';', so the longest name, with 31 letters,
// gives 33.
TEST(DecodeEntity, NamesOfTheWholeTable) {
    const EntityCase cases[] = {
        {"&amp;", true, U'&', 5},
        {"&amp;rest", true, U'&', 5},
        {"&lt;b", true, U'<', 4},
        {"&gt;", true, U'>', 4},
        {"&quot;", true, U'"', 6},
        {"&apos;", true, U'\'', 6},
        {"&AMP;", true, U'&', 5},
        {"&nbsp;", true, U'\u00A0', 6},
        {"&shy;", true, U'\u00AD', 5},
        {"&mdash;", true, U'\u2014', 7},
        {"&ndash;", true, U'\u2013', 7},
        {"&copy;", true, U'\u00A9', 6},
        {"&reg;", true, U'\u00AE', 5},
        {"&trade;", true, U'\u2122', 7},
        {"&pound;", true, U'\u00A3', 7},
        {"&euro;", true, U'\u20AC', 6},
        {"&yen;", true, U'\u00A5', 5},
        {"&sect;", true, U'\u00A7', 6},
        {"&deg;", true, U'\u00B0', 5},
        {"&plusmn;", true, U'\u00B1', 8},
        {"&times;", true, U'\u00D7', 7},
        {"&frac12;", true, U'\u00BD', 8},
        {"&hellip;", true, U'\u2026', 8},
        {"&lsquo;", true, U'\u2018', 7},
        {"&rsquo;", true, U'\u2019', 7},
        {"&ldquo;", true, U'\u201C', 7},
        {"&rdquo;", true, U'\u201D', 7},
        {"&laquo;", true, U'\u00AB', 7},
        {"&raquo;", true, U'\u00BB', 7},
        {"&bull;", true, U'\u2022', 6},
        {"&middot;", true, U'\u00B7', 8},
        {"&eacute;", true, U'\u00E9', 8},
        {"&Eacute;", true, U'\u00C9', 8},
        {"&uuml;", true, U'\u00FC', 6},
        {"&szlig;", true, U'\u00DF', 7},
        {"&alpha;", true, U'\u03B1', 7},
        {"&Omega;", true, U'\u03A9', 7},
        {"&rarr;", true, U'\u2192', 6},
        {"&ne;", true, U'\u2260', 4},
        {"&frac34;", true, U'\u00BE', 8},
        {"&Afr;", true, U'\U0001D504', 5},
        {"&CounterClockwiseContourIntegral;", true, U'\u2233', 33},  // the longest name
        {"&NotEqualTilde;", true, U'\u2242', 15, U'\u0338'},
        {"&bne;", true, U'=', 5, U'\u20E5'},
    };
    for (const EntityCase& c : cases) {
        expectDecoded(c);
    }
}

TEST(DecodeEntity, NeedsItsSemicolonAndAKnownName) {
    // Covers a missing ';', a wrong case, a longer or broken name, and input that ends early or
    // does not begin with '&'.
    for (const char* bytes :
         {"&amp", "&amp x;", "&nbsp", "&copy ", "&lt", "&Amp;", "&nbspx;", "&;", "&", "", "amp;",
          "& amp;", "&am;p", "&no-such;", "&CounterClockwiseContourIntegralX;"}) {
        EXPECT_FALSE(decodeEntity(bytes).found) << bytes;
    }
}

// A run of '&' and name or digit bytes without the closing ';' is common in
// pasted data; each '&' must not look further than a reference can be long.
TEST(DecodeEntity, LooksNoFurtherThanTheLongestReference) {
    // The closing ';' is there in all three strings, so they are refused for what comes before it
    // and not for a missing end.
    EXPECT_FALSE(decodeEntity("&#1234567890" + std::string(1000, '1') + ";").found);
    EXPECT_FALSE(decodeEntity("&#x" + std::string(1000, 'f') + ";").found);
    EXPECT_FALSE(decodeEntity("&" + std::string(1000, 'a') + ";").found);
}

// The result is not scanned again: "&amp;lt;" becomes "&lt;" and stays that way. A reference that
// is not complete or not known is copied byte for byte.
TEST(DecodeReferences, ReplacesEachReferenceAndCopiesTheRest) {
    const struct {
        std::string bytes;
        // Expectations that contain U+0000 are built with an explicit length, because a plain
        // literal would end at the zero byte: "&amp &x; & " is 11 bytes, and the zero makes 12.
        std::string decoded;
    } cases[] = {
        {"Fish &amp; Chips", "Fish & Chips"},
        {"a?x=1&amp;y=2", "a?x=1&y=2"},
        {"&lt;b&gt;", "<b>"},
        {"&amp;lt;", "&lt;"},  // decoded once
        {"&amp &x; & &#;", std::string("&amp &x; & \0", 12)},
        {"a&#0;b", std::string("a\0b", 3)},
        {"&nbsp;&#32;&#x20;", "\xC2\xA0  "},
        {"&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8"},
        {"&#128512;", "\xF0\x9F\x98\x80"},
        // The other bytes keep their lenient reading: a lone lead byte, an
        // over-long form and a value past U+10FFFF stay as they were.
        {"\xE9&amp;\xC0\x8A\xF4\x90\x80\x80", "\xE9&\xC0\x8A\xF4\x90\x80\x80"},
        {"", ""},
        {"&", "&"},
        {"&&amp;", "&&"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeReferences(c.bytes), c.decoded) << c.bytes;
    }
}

}  // namespace
}  // namespace quillmoss
