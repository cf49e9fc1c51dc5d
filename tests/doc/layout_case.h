#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "doc/installation.h"

namespace quillmoss {

inline void PrintTo(const Link& link, std::ostream* os) {
    *os << "{" << link.start << ", " << link.end << ", \"" << link.target << "\", \"" << link.anchor
        << "\"}";
}

}  // namespace quillmoss

namespace quillmoss::test {

struct ExpectedLink {
    std::uint64_t start;
    std::uint64_t end;
    std::string target;
};

// One body laid out in a rectangle `widthCells` cells of 8 x 16 pixels wide:
// the rows it must give (each ended by '\n' in the text), its links and its
// title.
struct LayoutCase {
    const char* name;
    std::string body;
    int widthCells;
    std::vector<std::u32string> rows;
    std::vector<ExpectedLink> links;
    std::string title{};

    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

// Lays the case out and checks the text, the links (with empty anchors), the
// title and the bounds of rows x cell height.
void expectLayout(LayoutFunction layout, const LayoutCase& c);

// Checks what every laid-out page must satisfy, whatever its input: the
// bounds match the rows and every link range lies within the text.
void expectSoundPage(const FlatDocument& doc, RectT<int> rect, CellSize cell);

}  // namespace quillmoss::test
