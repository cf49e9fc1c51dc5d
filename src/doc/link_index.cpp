#include "doc/link_index.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace quillmoss {

namespace {

// The sweep over every place where a link starts or ends, keeping the links
// that hold the current place in a heap ordered by precedence. A link that
// has ended leaves the heap once it reaches the top.
template <typename Precedence>
LinkCoverage sweep(const std::vector<Link>& links) {
    std::vector<int> byStart;
    std::vector<std::uint64_t> places;
    for (std::size_t k = 0; k < links.size(); ++k) {
        if (links[k].start < links[k].end) {
            byStart.push_back(int(k));
            places.push_back(links[k].start);
            places.push_back(links[k].end);
        }
    }
    std::stable_sort(byStart.begin(), byStart.end(),
                     [&](int a, int b) { return links[a].start < links[b].start; });
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());

    LinkCoverage coverage{{0}, {-1}};
    std::priority_queue<int, std::vector<int>, Precedence> holding;
    std::size_t next = 0;
    for (std::uint64_t place : places) {
        for (; next < byStart.size() && links[std::size_t(byStart[next])].start == place; ++next) {
            holding.push(byStart[next]);
        }
        while (!holding.empty() && links[std::size_t(holding.top())].end <= place) {
            holding.pop();
        }
        int holder = holding.empty() ? -1 : holding.top();
        if (place == 0) {
            coverage.link[0] = holder;
        } else if (holder != coverage.link.back()) {
            coverage.from.push_back(place);
            coverage.link.push_back(holder);
        }
    }
    return coverage;
}

}  // namespace

LinkCoverage coverLinks(const std::vector<Link>& links, LinkPrecedence precedence) {
    // The heap's top is its greatest element under the comparison: the
    // smallest index with greater<>, the largest with less<>.
    return precedence == LinkPrecedence::first ? sweep<std::greater<int>>(links)
                                               : sweep<std::less<int>>(links);
}

std::size_t stretchAt(const LinkCoverage& coverage, std::uint64_t index) {
    auto after = std::upper_bound(coverage.from.begin(), coverage.from.end(), index);
    return std::size_t(after - coverage.from.begin()) - 1;
}

LinkStarts findLinkStarts(const std::vector<Link>& links, std::size_t textSize) {
    std::vector<std::pair<std::uint64_t, int>> byStart;
    for (std::size_t k = 0; k < links.size(); ++k) {
        if (links[k].start < textSize) {
            byStart.push_back({links[k].start, int(k)});
        }
    }
    std::sort(byStart.begin(), byStart.end());
    LinkStarts starts;
    for (const auto& [start, k] : byStart) {
        if (starts.start.empty() || starts.start.back() != start) {
            starts.start.push_back(start);
            starts.first.push_back(k);
            starts.last.push_back(k);
        } else {
            starts.last.back() = k;
        }
    }
    std::size_t n = starts.start.size();
    starts.firstFrom.resize(n);
    starts.lastUpTo.resize(n);
    for (std::size_t j = n; j-- > 0;) {
        starts.firstFrom[j] =
            j + 1 < n ? std::min(starts.first[j], starts.firstFrom[j + 1]) : starts.first[j];
    }
    for (std::size_t j = 0; j < n; ++j) {
        starts.lastUpTo[j] =
            j > 0 ? std::max(starts.last[j], starts.lastUpTo[j - 1]) : starts.last[j];
    }
    return starts;
}

std::size_t firstStartAtOrAfter(const LinkStarts& starts, std::uint64_t index) {
    return std::size_t(std::lower_bound(starts.start.begin(), starts.start.end(), index) -
                       starts.start.begin());
}

}  // namespace quillmoss
