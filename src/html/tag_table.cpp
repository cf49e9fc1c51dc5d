// The lookup of element ids by tag name.

#include "html/tag_table.h"

#include <array>
#include <bit>
#include <cstdint>

#include "base/ascii.h"

namespace quillmoss {

namespace {

// Row i holds the name of id i + 1.
constexpr std::array<std::string_view, 30> tagNames = {
    "a",  "blockquote", "body", "br",     "code",  "dd",   "div",   "dl",   "dt",  "h1",
    "h2", "h3",         "h4",   "h5",     "h6",    "head", "hr",    "html", "img", "li",
    "ol", "p",          "pre",  "script", "table", "td",   "title", "tr",   "ul",  "th",
};
static_assert(tagNames.size() == std::size_t(TagId::Th), "a name for every id");

// For each letter, the rows whose name begins with it (bit i for row i).
constexpr std::array<std::uint32_t, 26> rowsByFirstLetter = [] {
    std::array<std::uint32_t, 26> rows{};
    for (std::size_t i = 0; i < tagNames.size(); ++i) {
        rows[std::size_t(tagNames[i][0] - 'a')] |= std::uint32_t(1) << i;
    }
    return rows;
}();

}  // namespace

TagId lookupTag(std::string_view name) {
    // Only rows with the same first letter can match; they are tried in table
    // order, which is the order of their bits.
    char first = name.empty() ? '\0' : asciiLower(name[0]);
    if (first < 'a' || first > 'z') {
        return TagId::Unknown;
    }
    for (std::uint32_t rows = rowsByFirstLetter[std::size_t(first - 'a')]; rows != 0;
         rows &= rows - 1) {
        int i = std::countr_zero(rows);
        if (equalsFolded(name, tagNames[std::size_t(i)])) {
            return TagId(i + 1);
        }
    }
    return TagId::Unknown;
}

}  // namespace quillmoss
