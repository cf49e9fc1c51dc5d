#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmoss {

template <typename T>
struct RectT {
    T x = 0;
    T y = 0;
    T w = 0;
    T h = 0;

    bool operator==(const RectT&) const = default;
};

// The size of one grid cell in pixels: every code point of a laid-out text
// takes one cell.
struct CellSize {
    int width = 0;
    int height = 0;
};

// A range of cells in a document's text: cell i belongs to the link when
// start <= i < end.
struct Link {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string target;  // as written in the document, unresolved
    std::string anchor;  // the name a URL fragment can scroll to

    bool operator==(const Link&) const = default;
};

// A laid-out page: one code point per grid cell, '\n' ending each row. Cell i
// sits at (column x cell width, row x cell height), where the row is the
// number of '\n' before i and the column the number of code points since the
// last one.
struct FlatDocument {
    RectT<int> bounds;
    std::string url;
    std::string title;
    std::u32string text;
    std::vector<Link> links;
};

// A layout: a pure function of the page body, the layout rectangle and the
// cell size.
using LayoutFunction = FlatDocument (*)(const std::string& body, RectT<int> rect, CellSize cell);

}  // namespace quillmoss
