#pragma once

#include <cstdint>
#include <vector>

#include "doc/flat_document.h"

namespace quillmoss {

// Which link holds each stretch of a text, by one rule of precedence among
// overlapping links. The holder can only change where a link starts or ends,
// so a page has at most about two stretches per link.
struct LinkCoverage {
    // Stretch j runs from from[j] up to from[j + 1] (the last one to the end
    // of all indexes); from[0] is 0.
    std::vector<std::uint64_t> from;
    std::vector<int> link;  // the link holding stretch j, or -1
};

enum class LinkPrecedence {
    first,  // the first link in list order holding an index (hover and clicks)
    last,   // the last one (the colour a cell gets)
};

LinkCoverage coverLinks(const std::vector<Link>& links, LinkPrecedence precedence);

// The stretch that holds `index`.
std::size_t stretchAt(const LinkCoverage& coverage, std::uint64_t index);

// The links that have a first cell (a start inside the text), by start: one
// entry per distinct start, in ascending order.
struct LinkStarts {
    std::vector<std::uint64_t> start;
    std::vector<int> first;      // the first link in list order starting at start[j]
    std::vector<int> last;       // the last one
    std::vector<int> firstFrom;  // the first link starting at start[j] or later
    std::vector<int> lastUpTo;   // the last link starting at start[j] or earlier
};

LinkStarts findLinkStarts(const std::vector<Link>& links, std::size_t textSize);

// The first entry whose start is at least `index`; start.size() for none.
std::size_t firstStartAtOrAfter(const LinkStarts& starts, std::uint64_t index);

}  // namespace quillmoss
