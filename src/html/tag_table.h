#pragma once

// The element names the HTML layout knows and their ids.

#include <string_view>

namespace quillmoss {

// The element names the HTML layout knows, numbered by their row in the tag
// table; every other name is Unknown. th came last, after the alphabetical
// rows, so that the ids before it kept their numbers.
enum class TagId : int {
    Unknown = 0,
    A = 1,
    Blockquote = 2,
    Body = 3,
    Br = 4,
    Code = 5,
    Dd = 6,
    Div = 7,
    Dl = 8,
    Dt = 9,
    H1 = 10,
    H2 = 11,
    H3 = 12,
    H4 = 13,
    H5 = 14,
    H6 = 15,
    Head = 16,
    Hr = 17,
    Html = 18,
    Img = 19,
    Li = 20,
    Ol = 21,
    P = 22,
    Pre = 23,
    Script = 24,
    Table = 25,
    Td = 26,
    Title = 27,
    Tr = 28,
    Ul = 29,
    Th = 30,
};

// The id of a tag name, compared without regard to ASCII case.
TagId lookupTag(std::string_view name);

}  // namespace quillmoss
