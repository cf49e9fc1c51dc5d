#pragma once

// Grapheme clusters (what a reader takes for one character: a letter with
// its accents, an emoji with its modifiers) and how many grid cells each
// takes. The layouts, find, the prompt line and the painter all count cells
// through these, so a character is never split between two cells or two
// rows.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmoss {

// The cells one code point takes when it starts a cluster: 2 for East Asian
// wide and fullwidth characters and emoji shown as pictures, 0 for
// default-ignorable characters (they take no cell and draw nothing), 1
// otherwise: printable ASCII, and a mark with no letter before it to join.
int codePointCells(char32_t c);

// The cells of a cluster that took cells before c joined it: an emoji
// presentation selector (U+FE0F) turns a one-cell symbol into a two-cell
// picture; nothing else that joins changes the width.
int cellsAfterJoining(int cells, char32_t c);

// Where a walk through text stands in the cluster rules: feed the code
// points in order; startsCluster says whether each one begins a new cluster
// or joins the one before it (a combining mark, a variation selector, a
// zero width joiner and what it joins).
struct ClusterBreaker {
    std::int32_t state = 0;
    char32_t previous = 0;
    bool started = false;
};
bool startsCluster(ClusterBreaker& breaker, char32_t c);

// The byte offset just past the cluster that starts at byte at of the UTF-8
// text (text.size() at the end), and the start of the cluster that ends at
// byte at (0 at the start). Both step over at least one byte, so a loop
// over them always ends, whatever the bytes.
std::size_t nextClusterEnd(std::string_view text, std::size_t at);
std::size_t previousClusterStart(std::string_view text, std::size_t at);

// The cells of the UTF-8 text: the sum of the cells of the clusters it
// holds, each cluster taking the cells of its first code point.
std::size_t textCells(std::string_view text);

}  // namespace quillmoss
