// Row starts of texts large enough to be scanned in parts on several
// threads: line ends on and beside every place a part could end must each
// start one row, in order, as a plain scan finds them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/grid.h"

namespace quillmoss {
namespace {

std::vector<std::size_t> plainRowStarts(const std::u32string& text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

TEST(RowStarts, LargeTextScannedInPartsMatchesAPlainScan) {
    // Two parts of 16 Mi code points and more, not a multiple of any part
    // count, so parts end at uneven places.
    const std::size_t size = (std::size_t(33) << 20) + 7;
    std::u32string text(size, U'x');
    for (std::size_t parts = 2; parts <= 8; ++parts) {
        for (std::size_t k = 1; k < parts; ++k) {
            std::size_t edge = size * k / parts;
            for (std::size_t at : {edge - 1, edge, edge + 1}) {
                text[at] = U'\n';
            }
        }
    }
    text[0] = U'\n';
    text[size - 1] = U'\n';
    for (std::size_t i = 12345; i < size; i += 999'983) {
        text[i] = U'\n';
    }
    RowStarts rows = findRowStarts(text);
    EXPECT_EQ(rows.textSize, size);
    EXPECT_EQ(rows.starts, plainRowStarts(text));
}

}  // namespace
}  // namespace quillmoss
