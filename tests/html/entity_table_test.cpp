/*
 * Checks the table of named character references through findNamedReference, which takes a bare
 * name without '&' and ';' and gives a pointer that is null when the name is unknown. One test
 * looks up a sample of names and compares both code points; the other covers near misses and the
 * order of the table itself.
 */
#include "html/entity_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillmoss {
namespace {

TEST(NamedReferences, WellKnownNamesStandForTheirCharacters) {
    const struct {
        std::string_view name;
        char32_t first;
        // Stays 0 for a name that stands for a single code point, and the table entry must hold 0
        // there too.
        char32_t second = 0;
    } cases[] = {
        {"amp", U'&'},
        {"lt", U'<'},
        {"gt", U'>'},
        {"quot", U'"'},
        {"apos", U'\''},
        {"nbsp", 0x00A0},
        {"shy", 0x00AD},
        {"copy", 0x00A9},
        {"reg", 0x00AE},
        {"trade", 0x2122},
        {"pound", 0x00A3},
        {"euro", 0x20AC},
        {"yen", 0x00A5},
        {"cent", 0x00A2},
        {"sect", 0x00A7},
        {"para", 0x00B6},
        {"deg", 0x00B0},
        {"plusmn", 0x00B1},
        {"times", 0x00D7},
        {"divide", 0x00F7},
        {"frac12", 0x00BD},
        {"mdash", 0x2014},
        {"ndash", 0x2013},
        {"hellip", 0x2026},
        {"lsquo", 0x2018},
        {"rsquo", 0x2019},
        {"ldquo", 0x201C},
        {"rdquo", 0x201D},
        {"laquo", 0x00AB},
        {"raquo", 0x00BB},
        {"bull", 0x2022},
        {"middot", 0x00B7},
        {"eacute", 0x00E9},
        {"Eacute", 0x00C9},
        {"uuml", 0x00FC},
        {"szlig", 0x00DF},
        {"alpha", 0x03B1},
        {"Omega", 0x03A9},
        {"pi", 0x03C0},
        {"larr", 0x2190},
        {"rarr", 0x2192},
        {"infin", 0x221E},
        {"ne", 0x2260},
        {"le", 0x2264},
        {"hearts", 0x2665},
        {"check", 0x2713},
        {"zwj", 0x200D},
        {"AMP", U'&'},
        {"NotEqualTilde", 0x2242, 0x0338},
        {"bne", U'=', 0x20E5},
    };
    for (const auto& c : cases) {
        const NamedReference* found = findNamedReference(c.name);
        // Stops the test on a missing name, since the next lines dereference the pointer.
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->first, c.first) << c.name;
        EXPECT_EQ(found->second, c.second) << c.name;
    }
}

TEST(NamedReferences, NamesAreExactAndSorted) {
    // Neither prefixes, longer names nor another case may match: "nbs" and "nbspx" both fail
    // although "nbsp" exists.
    for (std::string_view name : {"", "Amp", "amp;", "&amp", "nbs", "nbspx", "mdash "}) {
        EXPECT_FALSE(findNamedReference(name)) << name;
    }
    // Order is by character value, so capitals come before small letters. Equal neighbours would
    // pass this check.
    EXPECT_TRUE(std::is_sorted(
        namedReferences.begin(), namedReferences.end(),
        [](const NamedReference& a, const NamedReference& b) { return a.name < b.name; }));
}

}  // namespace
}  // namespace quillmoss
