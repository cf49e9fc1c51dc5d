#include "doc/layout_case.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/layout_cell.h"

namespace quillmoss::test {

void expectLayout(LayoutFunction layout, const LayoutCase& c) {
    FlatDocument doc = layout(c.body, {0, 0, c.widthCells * 8, 480}, cell8x16);
    std::u32string text;
    for (const std::u32string& row : c.rows) {
        text += row + U'\n';
    }
    EXPECT_EQ(doc.text, text);
    ASSERT_EQ(doc.links.size(), c.links.size());
    for (std::size_t i = 0; i < c.links.size(); ++i) {
        EXPECT_EQ(doc.links[i].start, c.links[i].start) << "link " << i;
        EXPECT_EQ(doc.links[i].end, c.links[i].end) << "link " << i;
        EXPECT_EQ(doc.links[i].target, c.links[i].target) << "link " << i;
        EXPECT_TRUE(doc.links[i].anchor.empty()) << "link " << i;
    }
    EXPECT_EQ(doc.title, c.title);
    EXPECT_TRUE(doc.url.empty());
    EXPECT_EQ(doc.bounds, (RectT<int>{0, 0, c.widthCells * 8, int(c.rows.size()) * 16}));
}

void expectSoundPage(const FlatDocument& doc, RectT<int> rect, CellSize cell) {
    auto rows = std::count(doc.text.begin(), doc.text.end(), U'\n');
    EXPECT_EQ(doc.bounds, (RectT<int>{0, 0, rect.w, int(rows) * cell.height}));
    EXPECT_TRUE(std::all_of(doc.links.begin(), doc.links.end(), [&](const Link& link) {
        return link.start <= link.end && link.end <= doc.text.size();
    }));
}

}  // namespace quillmoss::test
