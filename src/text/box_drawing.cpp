// Draws the box-drawing, block and shade characters into their cell.

#include "text/box_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace quillmoss {

namespace {

// The cell's coverage, 0 to 255 a pixel.
struct Cell {
    int width;
    int height;
    std::vector<unsigned char>& pixels;

    // Fills [x0, x1) x [y0, y1), clipped to the cell.
    void fill(int x0, int y0, int x1, int y1, unsigned char value = 255) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, width);
        y1 = std::min(y1, height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                unsigned char& p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                p = std::max(p, value);
            }
        }
    }

    // Covers each pixel by the share of its 4 x 4 sample points (at pixel
    // centres of a four times finer grid) for which inside(x, y) holds.
    template <typename Inside>
    void sample(Inside inside) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int hits = 0;
                for (int j = 0; j < 4; ++j) {
                    for (int i = 0; i < 4; ++i) {
                        hits += inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
                    }
                }
                if (hits > 0) {
                    fill(x, y, x + 1, y + 1, (unsigned char)(hits * 255 / 16));
                }
            }
        }
    }
};

// The weight of one arm of a line character, from the centre to an edge.
enum class Weight { none, light, heavy, doubled };

// [from, to) across a line: rows of a horizontal one, columns of a vertical one.
struct Span {
    int from;
    int to;
};

// The spans of a line of the weight through the centre (half the cell,
// rounded down), for a light line `light` pixels thick: a heavy line is twice
// that, a double line two light ones with a light line's gap between them.
std::vector<Span> lineSpans(Weight w, int centre, int light) {
    const int start = centre - light / 2;
    switch (w) {
        case Weight::light:
            return {{start, start + light}};
        case Weight::heavy:
            return {{centre - light, centre + light}};
        case Weight::doubled:
            return {{start - light, start}, {start + light, start + 2 * light}};
        case Weight::none:
            break;
    }
    return {};
}

// The arms of a line character, in this order.
enum Side { left, right, up, down };
using Arms = std::array<Weight, 4>;

constexpr Side opposite(Side s) {
    return s == left ? right : s == right ? left : s == up ? down : up;
}

// The two sides across an arm: for a horizontal arm up (next to its first
// span) and down, for a vertical one left and right.
constexpr std::array<Side, 2> across(Side s) {
    return s == left || s == right ? std::array{up, down} : std::array{left, right};
}

struct Lines {
    Cell& cell;
    Arms arms;
    int light;

    bool horizontal(Side s) const { return s == left || s == right; }
    // The centre along the arm's own direction, where it meets the others.
    int centreAlong(Side s) const { return horizontal(s) ? cell.width / 2 : cell.height / 2; }
    int centreAcross(Side s) const { return horizontal(s) ? cell.height / 2 : cell.width / 2; }
    bool fromStart(Side s) const { return s == left || s == up; }

    // The spans, along the arm, of the lines that cross it: those of the
    // given sides, merged into one when none is double.
    std::vector<Span> crossing(std::initializer_list<Side> sides) const {
        std::vector<Span> spans;
        for (Side t : sides) {
            if (arms[t] == Weight::doubled) {
                return lineSpans(Weight::doubled, centreAcross(t), light);
            }
            for (Span span : lineSpans(arms[t], centreAcross(t), light)) {
                spans = spans.empty() ? std::vector{span}
                                      : std::vector{Span{std::min(spans[0].from, span.from),
                                                         std::max(spans[0].to, span.to)}};
            }
        }
        return spans;
    }

    // How far along the arm s reaches into the crossing lines: to the far
    // edge of the one nearest to it, or of the farthest one.
    int edgeOf(Side s, const std::vector<Span>& spans, bool nearest) const {
        const Span& span = nearest == fromStart(s) ? spans.front() : spans.back();
        return fromStart(s) ? span.to : span.from;
    }

    // Where a line of the arm stops; a double arm's line sits next to the
    // crossing side `next`, away from the other, `away`.
    int stopOf(Side s, Weight w, Side next, Side away) const {
        const bool through = arms[opposite(s)] != Weight::none;
        if (w != Weight::doubled) {
            // A single line goes on into the opposite arm; else it meets
            // the crossing lines: in a straight crossing the nearest, at a
            // corner the far one.
            const std::array<Side, 2> sides = across(s);
            const bool left0 = arms[sides[0]] != Weight::none;
            const bool left1 = arms[sides[1]] != Weight::none;
            if (through || (!left0 && !left1)) {
                return centreAlong(s);
            }
            std::vector<Span> spans = crossing({sides[0], sides[1]});
            return edgeOf(s, spans, left0 && left1);
        }
        // One line of a double arm: it turns into the arm on its side, goes
        // on into a double opposite arm, or goes round an arm on the other
        // side as the outer line of a corner.
        if (arms[next] != Weight::none) {
            return edgeOf(s, crossing({next}), true);
        }
        if (arms[opposite(s)] == Weight::doubled || arms[away] == Weight::none) {
            return centreAlong(s);
        }
        return edgeOf(s, crossing({away}), false);
    }

    void drawArm(Side s) {
        const Weight w = arms[s];
        if (w == Weight::none) {
            return;
        }
        const std::vector<Span> spans = lineSpans(w, centreAcross(s), light);
        const std::array<Side, 2> sides = across(s);
        for (std::size_t k = 0; k < spans.size(); ++k) {
            int stop = stopOf(s, w, sides[k], sides[1 - k]);
            const int size = horizontal(s) ? cell.width : cell.height;
            const int from = fromStart(s) ? 0 : stop;
            const int to = fromStart(s) ? stop : size;
            if (horizontal(s)) {
                cell.fill(from, spans[k].from, to, spans[k].to);
            } else {
                cell.fill(spans[k].from, from, spans[k].to, to);
            }
        }
    }
};

// The arms of U+2500 to U+257F, left, right, up and down: '.' none, 'l'
// light, 'h' heavy, 'd' double; empty for the dashed lines, arcs and
// diagonals, which are drawn otherwise.
constexpr std::array<const char*, 128> armTable = {
    "ll..", "hh..", "..ll", "..hh", "",     "",     "",     "",      // 2500
    "",     "",     "",     "",     ".l.l", ".h.l", ".l.h", ".h.h",  // 2508
    "l..l", "h..l", "l..h", "h..h", ".ll.", ".hl.", ".lh.", ".hh.",  // 2510
    "l.l.", "h.l.", "l.h.", "h.h.", ".lll", ".hll", ".lhl", ".llh",  // 2518
    ".lhh", ".hhl", ".hlh", ".hhh", "l.ll", "h.ll", "l.hl", "l.lh",  // 2520
    "l.hh", "h.hl", "h.lh", "h.hh", "ll.l", "hl.l", "lh.l", "hh.l",  // 2528
    "ll.h", "hl.h", "lh.h", "hh.h", "lll.", "hll.", "lhl.", "hhl.",  // 2530
    "llh.", "hlh.", "lhh.", "hhh.", "llll", "hlll", "lhll", "hhll",  // 2538
    "llhl", "lllh", "llhh", "hlhl", "lhhl", "hllh", "lhlh", "hhhl",  // 2540
    "hhlh", "hlhh", "lhhh", "hhhh", "",     "",     "",     "",      // 2548
    "dd..", "..dd", ".d.l", ".l.d", ".d.d", "d..l", "l..d", "d..d",  // 2550
    ".dl.", ".ld.", ".dd.", "d.l.", "l.d.", "d.d.", ".dll", ".ldd",  // 2558
    ".ddd", "d.ll", "l.dd", "d.dd", "dd.l", "ll.d", "dd.d", "ddl.",  // 2560
    "lld.", "ddd.", "ddll", "lldd", "dddd", "",     "",     "",      // 2568
    "",     "",     "",     "",     "l...", "..l.", ".l..", "...l",  // 2570
    "h...", "..h.", ".h..", "...h", "lh..", "..lh", "hl..", "..hl",  // 2578
};

Weight weightOf(char c) {
    return c == 'l'   ? Weight::light
           : c == 'h' ? Weight::heavy
           : c == 'd' ? Weight::doubled
                      : Weight::none;
}

// A dashed line of `dashes` dashes a cell, each of an equal share of the
// cell with a gap split before and after it, so that the dashes of
// neighbouring cells are spaced alike.
void drawDashes(Cell& cell, bool horizontal, Weight w, int dashes, int light) {
    const int length = horizontal ? cell.width : cell.height;
    const double share = double(length) / dashes;
    const int gap = std::max(1, int(std::lround(share / 3)));
    const Span across = lineSpans(w, horizontal ? cell.height / 2 : cell.width / 2, light).front();
    for (int i = 0; i < dashes; ++i) {
        int from = int(std::lround(i * share)) + gap / 2;
        int to = int(std::lround((i + 1) * share)) - (gap - gap / 2);
        if (to <= from) {
            to = from + 1;
        }
        if (horizontal) {
            cell.fill(from, across.from, to, across.to);
        } else {
            cell.fill(across.from, from, across.to, to);
        }
    }
}

// A light arc from the middle of one edge to the middle of a neighbouring
// one, a quarter circle round the corner between them with straight ends
// that run on to the edges, centred on the light lines it joins.
void drawArc(Cell& cell, bool toRight, bool toBottom, int light) {
    const Span row = lineSpans(Weight::light, cell.height / 2, light).front();
    const Span column = lineSpans(Weight::light, cell.width / 2, light).front();
    const double xc = (column.from + column.to) / 2.0;
    const double yc = (row.from + row.to) / 2.0;
    // A pixel short of the edges, so that straight ends of whole pixels
    // meet the neighbours' lines.
    const double r = std::max(
        0.5, std::min(toRight ? cell.width - xc : xc, toBottom ? cell.height - yc : yc) - 1);
    const double cx = toRight ? xc + r : xc - r;
    const double cy = toBottom ? yc + r : yc - r;
    const double half = light / 2.0;
    cell.sample([&](double x, double y) {
        bool inQuarter = (toRight ? x <= cx : x >= cx) && (toBottom ? y <= cy : y >= cy);
        return inQuarter && std::abs(std::hypot(x - cx, y - cy) - r) <= half;
    });
    const int ax = int(std::lround(cx));
    const int ay = int(std::lround(cy));
    if (toRight) {
        cell.fill(ax, row.from, cell.width, row.to);
    } else {
        cell.fill(0, row.from, ax, row.to);
    }
    if (toBottom) {
        cell.fill(column.from, ay, column.to, cell.height);
    } else {
        cell.fill(column.from, 0, column.to, ay);
    }
}

// Light diagonals from corner to corner: rising (╱), falling (╲) or both.
void drawDiagonals(Cell& cell, bool rising, bool falling, int light) {
    const double w = cell.width;
    const double h = cell.height;
    const double length = std::hypot(w, h);
    const double half = light / 2.0;
    cell.sample([&](double x, double y) {
        // Distances to the lines from (0, h) to (w, 0) and from (0, 0) to (w, h).
        bool onRising = std::abs(h * x + w * y - w * h) / length <= half;
        bool onFalling = std::abs(h * x - w * y) / length <= half;
        return (rising && onRising) || (falling && onFalling);
    });
}

// U+2580 to U+259F: halves, eighths, shades and quadrants. The halves and
// quadrants split the cell where the eighths do, so that an upper and a
// lower half (or a left and a right) fill it exactly together.
void drawBlock(Cell& cell, char32_t c) {
    const int w = cell.width;
    const int h = cell.height;
    auto lower = [h](int eighths) { return std::max(1, (h * eighths + 4) / 8); };
    auto leftPart = [w](int eighths) { return std::max(1, (w * eighths + 4) / 8); };
    const int midX = leftPart(4);
    const int midY = h - lower(4);
    if (c == 0x2580) {
        cell.fill(0, 0, w, midY);
    } else if (c >= 0x2581 && c <= 0x2588) {
        cell.fill(0, c == 0x2588 ? 0 : h - lower(int(c - 0x2580)), w, h);
    } else if (c >= 0x2589 && c <= 0x258F) {
        cell.fill(0, 0, leftPart(int(0x2590 - c)), h);
    } else if (c == 0x2590) {
        cell.fill(midX, 0, w, h);
    } else if (c >= 0x2591 && c <= 0x2593) {
        // Shades: a quarter, a half and three quarters of the ink, evenly.
        cell.fill(0, 0, w, h, (unsigned char)(64 * int(c - 0x2590)));
    } else if (c == 0x2594) {
        cell.fill(0, 0, w, lower(1));
    } else if (c == 0x2595) {
        cell.fill(w - leftPart(1), 0, w, h);
    } else {
        // Quadrants: upper left, upper right, lower left, lower right.
        static constexpr std::array<unsigned char, 10> quadrants = {
            0b0010, 0b0001, 0b1000, 0b1011, 0b1001, 0b1110, 0b1101, 0b0100, 0b0110, 0b0111,
        };
        unsigned char q = quadrants[std::size_t(c - 0x2596)];
        if (q & 0b1000) {
            cell.fill(0, 0, midX, midY);
        }
        if (q & 0b0100) {
            cell.fill(midX, 0, w, midY);
        }
        if (q & 0b0010) {
            cell.fill(0, midY, midX, h);
        }
        if (q & 0b0001) {
            cell.fill(midX, midY, w, h);
        }
    }
}

}  // namespace

bool isDrawnBox(char32_t c) {
    return c >= 0x2500 && c <= 0x259F;
}

void drawBoxGlyph(char32_t c, int width, int height, AtlasGlyph& entry,
                  std::vector<unsigned char>& coverage) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    entry.glyphIndex = int(c);
    entry.offsetX = entry.offsetY = 0;
    entry.width = width;
    entry.height = height;
    entry.advance = width;
    entry.empty = false;
    entry.refused = false;
    coverage.assign(std::size_t(width) * std::size_t(height), 0);
    Cell cell{width, height, coverage};
    const int light = std::max(1, int(std::lround(height / 16.0)));
    if (!isDrawnBox(c)) {
        return;
    }
    if (c >= 0x2580) {
        drawBlock(cell, c);
        return;
    }
    const char* arms = armTable[std::size_t(c - 0x2500)];
    if (*arms) {
        Lines lines{cell,
                    {weightOf(arms[0]), weightOf(arms[1]), weightOf(arms[2]), weightOf(arms[3])},
                    light};
        for (Side s : {left, right, up, down}) {
            lines.drawArm(s);
        }
        return;
    }
    switch (c) {
        case 0x2504:
        case 0x2505:
        case 0x2506:
        case 0x2507:  // triple dashes
        case 0x2508:
        case 0x2509:
        case 0x250A:
        case 0x250B:  // quadruple
            drawDashes(cell, (c - 0x2504) % 4 < 2, (c - 0x2504) % 2 ? Weight::heavy : Weight::light,
                       c < 0x2508 ? 3 : 4, light);
            break;
        case 0x254C:
        case 0x254D:
        case 0x254E:
        case 0x254F:  // double dashes
            drawDashes(cell, c < 0x254E, (c - 0x254C) % 2 ? Weight::heavy : Weight::light, 2,
                       light);
            break;
        case 0x256D:
            drawArc(cell, true, true, light);
            break;
        case 0x256E:
            drawArc(cell, false, true, light);
            break;
        case 0x256F:
            drawArc(cell, false, false, light);
            break;
        case 0x2570:
            drawArc(cell, true, false, light);
            break;
        default:  // U+2571 to U+2573
            drawDiagonals(cell, c != 0x2572, c != 0x2571, light);
            break;
    }
}

}  // namespace quillmoss
