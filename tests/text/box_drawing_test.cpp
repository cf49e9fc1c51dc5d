// Tests of the box-drawing, block and shade characters the program draws:
// rows of them read back from the window without gaps or seams in real
// fonts, lines that meet their neighbours' at the cell edges, and blocks
// that fill the cell exactly together.

#include "text/box_drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/shell.h"
#include "text/cell_drawing.h"
#include "text/font_fixtures.h"

namespace quillmoss {
namespace {

TEST(DrawnBoxes, RowsOfLinesAndBlocksShowNoGapOrSeamInEveryFontAndSize) {
    for (const std::string& font : {test::dejaVuSansMono, test::liberationMono, test::notoMono}) {
        for (int size : {10, 14, 16, 24}) {
            SCOPED_TRACE(font + " at " + std::to_string(size));
            test::CellCanvas canvas(FontType::ttf, font, size, 400, 120);
            ASSERT_TRUE(canvas.ok());
            const int width = 8 * cellWidth;
            const std::vector<std::u32string> lines(8, U"\u2500");
            canvas.draw(lines);
            // One run of full rows through the middle, the same in every
            // column: no gap, no seam, no grey edge.
            std::vector<int> rows;
            for (int y = 0; y < cellHeight; ++y) {
                if (canvas.ink(0, y) != 0) {
                    rows.push_back(y);
                }
            }
            const int thickness = std::max(1, int(std::lround(cellHeight / 16.0)));
            ASSERT_EQ(int(rows.size()), thickness);
            EXPECT_EQ(rows.back() - rows.front() + 1, thickness);
            EXPECT_LE(rows.front(), cellHeight / 2);
            EXPECT_GE(rows.back(), cellHeight / 2);
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < cellHeight; ++y) {
                    bool onLine = y >= rows.front() && y <= rows.back();
                    ASSERT_EQ(canvas.ink(x, y), onLine ? 255 : 0) << x << "," << y;
                }
            }
            EXPECT_EQ(canvas.inkedIn(width, 0, 400, 120), 0);

            canvas.draw(std::vector<std::u32string>(8, U"\u2588"));
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < cellHeight; ++y) {
                    ASSERT_EQ(canvas.ink(x, y), 255) << x << "," << y;
                }
            }
            EXPECT_EQ(canvas.inkedIn(0, cellHeight, 400, 120), 0) << "nothing below the row";
            EXPECT_EQ(canvas.inkedIn(width, 0, 400, 120), 0);
        }
    }
}

// The ink of one cell's coverage along an edge.
struct Cell {
    int width;
    int height;
    std::vector<unsigned char> coverage;

    explicit Cell(char32_t c, int w = 10, int h = 19) : width(w), height(h) {
        AtlasGlyph entry;
        drawBoxGlyph(c, w, h, entry, coverage);
    }
    int at(int x, int y) const { return coverage[std::size_t(y * width + x)]; }
    std::vector<int> column(int x) const {
        std::vector<int> out;
        for (int y = 0; y < height; ++y) {
            out.push_back(at(x, y));
        }
        return out;
    }
    std::vector<int> row(int y) const {
        std::vector<int> out;
        for (int x = 0; x < width; ++x) {
            out.push_back(at(x, y));
        }
        return out;
    }
    std::vector<int> left() const { return column(0); }
    std::vector<int> right() const { return column(width - 1); }
    std::vector<int> top() const { return row(0); }
    std::vector<int> bottom() const { return row(height - 1); }
};

// Each arm ends at the cell's edge exactly where the straight line of its
// weight crosses it, so that it meets its neighbour's; an edge without an
// arm has no ink.
TEST(DrawnBoxes, EveryArmMeetsTheStraightLineOfItsWeightAtTheEdge) {
    struct {
        char32_t c;
        const char* arms;  // left, right, up, down: '.' none, 'l' light, 'h' heavy, 'd' double
    } cases[] = {
        {U'┌', ".l.l"}, {U'┼', "llll"}, {U'┳', "hh.h"}, {U'╋', "hhhh"}, {U'┍', ".h.l"},
        {U'┦', "l.hl"}, {U'╔', ".d.d"}, {U'╬', "dddd"}, {U'╤', "dd.l"}, {U'╥', "ll.d"},
        {U'╪', "ddll"}, {U'╫', "lldd"}, {U'╞', ".dll"}, {U'╟', ".ldd"}, {U'╖', "l..d"},
        {U'╼', "lh.."}, {U'╸', "h..."}, {U'╩', "ddd."}, {U'╘', ".dl."}, {U'╜', "l.d."},
    };
    for (auto [width, height] : {std::pair{10, 19}, std::pair{7, 13}, std::pair{15, 32}}) {
        auto horizontal = [&](char w) {
            return w == 'l'   ? Cell(U'─', width, height)
                   : w == 'h' ? Cell(U'━', width, height)
                              : Cell(U'═', width, height);
        };
        auto vertical = [&](char w) {
            return w == 'l'   ? Cell(U'│', width, height)
                   : w == 'h' ? Cell(U'┃', width, height)
                              : Cell(U'║', width, height);
        };
        const std::vector<int> noColumn(std::size_t(height), 0);
        const std::vector<int> noRow(std::size_t(width), 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " U+" +
                         std::to_string(std::uint32_t(c.c)));
            Cell cell(c.c, width, height);
            EXPECT_EQ(cell.left(), c.arms[0] == '.' ? noColumn : horizontal(c.arms[0]).left());
            EXPECT_EQ(cell.right(), c.arms[1] == '.' ? noColumn : horizontal(c.arms[1]).right());
            EXPECT_EQ(cell.top(), c.arms[2] == '.' ? noRow : vertical(c.arms[2]).top());
            EXPECT_EQ(cell.bottom(), c.arms[3] == '.' ? noRow : vertical(c.arms[3]).bottom());
        }
    }
}

// Doubled lines keep their gap where they turn: the inner corner of ╔ is
// open, and the middle of ╬ has no ink at all.
TEST(DrawnBoxes, DoubleLinesTurnWithoutFillingTheirGap) {
    Cell corner(U'╔');
    Cell cross(U'╬');
    // The middle pixel lies in the gap between both pairs of lines.
    EXPECT_EQ(cross.at(5, 9), 0);
    EXPECT_EQ(corner.at(5, 9), 0);
    // The outer lines of ╔ meet: its upper line runs on left to its left line.
    Cell across(U'═');
    int upper = 0;
    while (across.at(0, upper) == 0) {
        ++upper;
    }
    Cell down(U'║');
    int leftLine = 0;
    while (down.at(leftLine, 0) == 0) {
        ++leftLine;
    }
    EXPECT_EQ(corner.at(leftLine, upper), 255) << "the outer corner is closed";
    EXPECT_EQ(corner.at(leftLine - 1, upper), 0) << "and goes no further";
}

TEST(DrawnBoxes, HalvesAndQuadrantsFillTheCellExactlyTogether) {
    for (auto [w, h] : {std::pair{10, 19}, std::pair{9, 17}, std::pair{8, 16}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto sum = [&](std::initializer_list<char32_t> parts) {
            std::vector<int> total(std::size_t(w * h), 0);
            for (char32_t c : parts) {
                Cell cell(c, w, h);
                for (std::size_t i = 0; i < total.size(); ++i) {
                    total[i] += cell.coverage[i];
                }
            }
            return total;
        };
        const std::vector<int> full(std::size_t(w * h), 255);
        EXPECT_EQ(sum({U'▀', U'▄'}), full);
        EXPECT_EQ(sum({U'▌', U'▐'}), full);
        EXPECT_EQ(sum({U'▘', U'▝', U'▖', U'▗'}), full);
        EXPECT_EQ(sum({U'▙', U'▝'}), full);
        EXPECT_EQ(sum({U'▚', U'▞'}), full);
        EXPECT_EQ(sum({U'▛', U'▗'}), full);
        EXPECT_EQ(sum({U'▜', U'▖'}), full);
        EXPECT_EQ(sum({U'▟', U'▘'}), full);
        EXPECT_EQ(sum({U'▔', U'▇'}), full) << "an upper eighth over seven lower ones";
        EXPECT_EQ(sum({U'▉', U'▕'}), full) << "seven left eighths beside a right one";
        EXPECT_EQ(sum({U'█'}), full);
        // The eighths grow row by row from the bottom, column by column
        // from the left.
        int lastRows = 0;
        for (char32_t c = U'▁'; c <= U'█'; ++c) {
            Cell cell(c, w, h);
            int rows = 0;
            for (int y = 0; y < h; ++y) {
                rows += cell.at(0, y) == 255 ? 1 : 0;
            }
            EXPECT_GT(rows, lastRows) << std::uint32_t(c);
            EXPECT_EQ(cell.at(0, h - 1), 255);
            lastRows = rows;
        }
    }
}

TEST(DrawnBoxes, ShadesCoverTheCellEvenly) {
    const struct {
        char32_t c;
        int coverage;
    } cases[] = {{U'░', 64}, {U'▒', 128}, {U'▓', 192}};
    for (const auto& c : cases) {
        Cell cell(c.c);
        EXPECT_EQ(std::set<int>(cell.coverage.begin(), cell.coverage.end()), std::set{c.coverage});
    }
}

// Dashes, arcs and diagonals stay within their cell and meet the edges
// where the straight light line does.
TEST(DrawnBoxes, DashesArcsAndDiagonalsMeetTheLightLine) {
    Cell line(U'─');
    Cell bar(U'│');
    Cell arc(U'╭');
    EXPECT_EQ(arc.right(), line.right());
    EXPECT_EQ(arc.bottom(), bar.bottom());
    EXPECT_EQ(arc.left(), std::vector<int>(19, 0));
    EXPECT_EQ(arc.top(), std::vector<int>(10, 0));
    for (char32_t c : {U'┄', U'┈', U'╌'}) {
        Cell dashes(c);
        int gaps = 0;
        int row = 0;
        while (line.at(0, row) == 0) {
            ++row;
        }
        for (int x = 1; x < 10; ++x) {
            gaps += dashes.at(x, row) == 0 && dashes.at(x - 1, row) == 255 ? 1 : 0;
        }
        EXPECT_GE(gaps, 1) << std::uint32_t(c);
    }
    Cell cross(U'╳');
    EXPECT_GT(cross.at(0, 0), 0);
    EXPECT_GT(cross.at(9, 18), 0);
    EXPECT_GT(cross.at(9, 0), 0);
    EXPECT_GT(cross.at(0, 18), 0);
}

}  // namespace
}  // namespace quillmoss
