// The painter, the hit test, link focus, find and the fragment scroll find
// cells and links through the index of the installed document. Here each of
// them is compared with the walk of the text from its start that it replaces
// (tests/support/reference_walks.h), on varied documents and views, and the
// results must be the same: the same index, link and scroll position, and
// the same pixels.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/hit_test.h"
#include "app/input_bindings.h"
#include "app/link_focus.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/shell.h"
#include "base/utf8.h"
#include "doc/document_index.h"
#include "doc/find.h"
#include "doc/installation.h"
#include "doc/plain_text.h"
#include "html/html_layout.h"
#include "support/offscreen_canvas.h"
#include "support/reference_walks.h"

namespace quillmoss {
namespace {

constexpr std::uint64_t none = ~std::uint64_t(0);

struct Page {
    std::string name;
    std::u32string text;
    std::vector<Link> links;
};

// Random rows (empty ones, rows far wider than the window, a last row with
// or without its '\n') of letters, spaces, wide code points and one without a
// glyph, and random links: empty and reversed ones, overlapping and nested
// ones, several starting at one cell, links over line ends and past the text.
Page randomPage(std::uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    static const std::u32string cells = U"abcXYZ .,-\u00E9\u65E5\U0001F600\x01";
    Page page{"random " + std::to_string(seed), {}, {}};
    std::size_t rows = 3 + pick(40);
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t kind = pick(6);
        std::size_t length = kind == 0 ? 0 : kind == 1 ? 40 + pick(120) : pick(30);
        for (std::size_t i = 0; i < length; ++i) {
            page.text += pick(50) == 0 ? char32_t(0x110000) : cells[pick(cells.size())];
        }
        if (r + 1 < rows || pick(2) == 0) {
            page.text += U'\n';
        }
    }
    static const char* anchors[] = {"", "", "a", "b", "c"};
    for (std::size_t k = 0, count = pick(30); k < count; ++k) {
        Link link;
        if (k > 0 && pick(6) == 0) {
            link = page.links[pick(page.links.size())];  // the same cells again
        } else {
            link.start = pick(page.text.size() + 8);
            link.end = pick(5) == 0 ? link.start : link.start + pick(40);
            if (pick(12) == 0) {
                std::swap(link.start, link.end);
            }
        }
        link.target = "t" + std::to_string(k);
        link.anchor = anchors[pick(5)];
        page.links.push_back(link);
    }
    return page;
}

// The cell the real layouts below lay their pages out with; the views then
// show those pages with cells of every size.
constexpr CellSize layoutCell = {8, 8};

// Pages made by real layouts: word-wrapped rows with indents, links that
// wrap over line ends, images and anchors.
Page htmlPage() {
    std::string body = "<html><head><title>T</title></head><body><h2><a name=\"a\"></a>Top</h2>";
    for (int i = 0; i < 12; ++i) {
        body += "<p>some words <a href=\"/x" + std::to_string(i) +
                "\">and a link that wraps over the end of a row</a> then more words and " +
                "<img src=\"p.png\" alt=\"a picture\"/> text</p><ul><li>item <a name=\"b\" " +
                "href=\"y\">one</a></li><li>two</li></ul><hr><pre>a\tb\n\nc</pre>";
    }
    body += "</body></html>";
    FlatDocument doc = layoutHtml(body, {0, 0, 200, 100}, layoutCell);
    return {"html", doc.text, doc.links};
}

Page plainTextPage() {
    std::string body;
    for (int i = 0; i < 40; ++i) {
        body += i % 7 == 0 ? "\n" : "see http://a/" + std::to_string(i) + " and gopher://b/ x\n";
    }
    FlatDocument doc = layoutPlainText(body, {0, 0, 200, 100}, layoutCell);
    return {"plain text", doc.text, doc.links};
}

std::vector<Page> pages() {
    std::vector<Page> out = {
        {"empty", U"", {{0, 0, "e", "a"}, {0, 3, "past", "b"}}},
        {"only line ends", U"\n\n\n\n", {{1, 3, "l", "a"}, {0, 9, "all", "b"}}},
        {"one long row", std::u32string(700, U'w'), {{650, 690, "far", "a"}, {3, 5, "near", ""}}},
        {"no last line end", U"ab\ncd", {{4, 5, "d", "c"}, {5, 6, "end", "a"}, {2, 4, "nl", ""}}},
    };
    for (std::uint32_t seed = 1; seed <= 14; ++seed) {
        out.push_back(randomPage(seed));
    }
    out.push_back(htmlPage());
    out.push_back(plainTextPage());
    return out;
}

void install(const Page& page) {
    docText = page.text;
    docLinks = page.links;
    indexDocument();
}

struct View {
    int cellWidth;
    int cellHeight;
    int viewportWidth;
    int viewportHeight;
    int layoutWidth;  // narrower than the viewport: the painter centres it
};

const View views[] = {
    {8, 16, 160, 96, 160},
    {8, 8, 120, 64, 80},
    {5, 7, 101, 53, 101},
    {16, 32, 96, 96, 96},
};

void apply(const View& view) {
    cellWidth = view.cellWidth;
    cellHeight = view.cellHeight;
    viewportWidth = view.viewportWidth;
    viewportHeight = view.viewportHeight;
    layoutWidth = view.layoutWidth;
}

// Scroll positions above the page, inside it and below its end.
std::vector<int> scrollYs() {
    int height = int(test::walkedCellPoint(docText, docText.size()).y) + cellHeight;
    return {-2 * cellHeight - 3,
            -cellHeight,
            -1,
            0,
            1,
            cellHeight / 2,
            height / 3,
            height - viewportHeight,
            height - 1,
            height + 5 * cellHeight};
}

const int scrollXs[] = {0, -13, 11};

std::string where(const Page& page, const View& view) {
    return page.name + " in " + std::to_string(view.viewportWidth) + "x" +
           std::to_string(view.viewportHeight) + " cells " + std::to_string(view.cellWidth) + "x" +
           std::to_string(view.cellHeight) + " at " + std::to_string(scrollX) + "," +
           std::to_string(scrollY);
}

TEST(IndexedWalks, CellsAndLinksOfEveryIndexMatchTheWalk) {
    for (const Page& page : pages()) {
        install(page);
        for (const View& view : views) {
            apply(view);
            const DocumentIndex& index = documentIndex();
            for (std::uint64_t i = 0; i < docText.size() + 12; ++i) {
                CellPoint fast = cellPoint(index.rows, i, {cellWidth, cellHeight});
                CellPoint walked = test::walkedCellPoint(docText, i);
                ASSERT_EQ(fast.x, walked.x) << where(page, view) << " index " << i;
                ASSERT_EQ(fast.y, walked.y) << where(page, view) << " index " << i;
            }
        }
        const DocumentIndex& index = documentIndex();
        for (std::uint64_t i = 0; i < docText.size() + 60; ++i) {
            ASSERT_EQ(index.firstLinks.link[stretchAt(index.firstLinks, i)],
                      test::walkedFirstLinkAt(i))
                << page.name << " index " << i;
            ASSERT_EQ(index.lastLinks.link[stretchAt(index.lastLinks, i)],
                      test::walkedLastLinkAt(i))
                << page.name << " index " << i;
        }
        EXPECT_EQ(index.firstLinks.link[stretchAt(index.firstLinks, none)], -1) << page.name;
    }
}

// The hit test, and through pointer motion the link under the pointer.
TEST(IndexedWalks, HitTestAndLinkUnderThePointerMatchTheWalk) {
    test::OffscreenCanvas canvas(160, 96, true);  // pointer events need the window's renderer
    ASSERT_TRUE(canvas.ok());
    for (const Page& page : pages()) {
        install(page);
        for (const View& view : views) {
            apply(view);
            for (int x0 : scrollXs) {
                for (int y0 : scrollYs()) {
                    scrollX = x0;
                    scrollY = y0;
                    // Pixels on both sides of every cell edge near the viewport.
                    std::vector<int> xs;
                    std::vector<int> ys;
                    for (int e = x0 - 2 * cellWidth; e <= x0 + viewportWidth + 2 * cellWidth;
                         e += cellWidth) {
                        int edge = e - ((e % cellWidth) + cellWidth) % cellWidth;
                        xs.insert(xs.end(), {edge - 1, edge});
                    }
                    for (int e = y0 - 2 * cellHeight; e <= y0 + viewportHeight + 2 * cellHeight;
                         e += cellHeight) {
                        int edge = e - ((e % cellHeight) + cellHeight) % cellHeight;
                        ys.insert(ys.end(), {edge - 1, edge});
                    }
                    for (int y : ys) {
                        for (int x : xs) {
                            std::uint64_t walked = test::walkedPixelToTextIndex(x, y);
                            ASSERT_EQ(pixelToTextIndex(x, y), walked)
                                << where(page, view) << " pixel " << x << "," << y;
                            if (x < x0 || y < y0 || x >= x0 + 160 || y >= y0 + 96) {
                                continue;  // outside the window: no pointer event
                            }
                            SDL_MouseMotionEvent motion = {};
                            motion.type = SDL_MOUSEMOTION;
                            motion.x = x - x0;
                            motion.y = y - y0;
                            focusedLink = -1;
                            handleMouseMotion(motion);
                            ASSERT_EQ(focusedLink, test::walkedFirstLinkAt(walked))
                                << where(page, view) << " pointer " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(IndexedWalks, FirstTabAndShiftTabMatchTheWalk) {
    FontAtlas font;  // a focus change asks the status font for glyphs
    statusFont = &font;
    for (const Page& page : pages()) {
        install(page);
        if (docLinks.empty()) {
            continue;
        }
        for (const View& view : views) {
            apply(view);
            for (int x0 : scrollXs) {
                for (int y0 : scrollYs()) {
                    for (bool backwards : {false, true}) {
                        scrollX = x0;
                        scrollY = y0;
                        focusedLink = -1;
                        findStart = findEnd = noMatch;
                        int link = test::walkedFirstTabLink(backwards);
                        std::uint64_t start = docLinks[std::size_t(link)].start;
                        int expectedScroll =
                            start < docText.size() ? test::walkedScrollIntoView(start) : y0;
                        moveLinkFocus(backwards);
                        ASSERT_EQ(focusedLink, link) << where(page, view) << " " << backwards;
                        ASSERT_EQ(scrollY, expectedScroll) << where(page, view) << " " << backwards;
                    }
                }
            }
        }
    }
}

TEST(IndexedWalks, FindCentringMatchesTheWalk) {
    std::mt19937 random(7);
    for (const Page& page : pages()) {
        install(page);
        if (docText.empty()) {
            continue;
        }
        for (const View& view : views) {
            apply(view);
            for (int round = 0; round < 6; ++round) {
                // A query taken from the text, so that it matches, often
                // across link boundaries; code points without UTF-8 form are
                // left out.
                std::size_t at = random() % docText.size();
                std::u32string piece = docText.substr(at, 1 + random() % 3);
                if (piece.find(U'\n') != std::u32string::npos ||
                    piece.find(char32_t(0x110000)) != std::u32string::npos) {
                    continue;
                }
                std::string query;
                appendUtf8(query, piece);
                bool backwards = round % 2 == 1;
                findStart = findEnd = noMatch;
                findQuery.clear();
                scrollX = 0;
                std::vector<int> places = scrollYs();
                for (std::size_t step = 0; step < 2 * places.size(); ++step) {
                    // From every scroll position, the next match is either left
                    // where it is or centred.
                    int before = places[(step + std::size_t(round)) % places.size()];
                    scrollY = before;
                    findInPage(query, backwards);
                    int after = scrollY;
                    scrollY = before;
                    int expected =
                        findStart == noMatch ? before : test::walkedScrollIntoView(findStart);
                    ASSERT_EQ(after, expected) << where(page, view) << " match " << findStart;
                }
            }
        }
    }
}

TEST(IndexedWalks, FragmentScrollMatchesTheWalk) {
    for (const Page& page : pages()) {
        install(page);
        for (const View& view : views) {
            apply(view);
            for (const char* anchor : {"a", "b", "c", "missing"}) {
                docUrl = std::string("http://h/p#") + anchor;
                scrollY = 7;
                scrollToFragment();
                EXPECT_EQ(scrollY, test::walkedFragmentScroll(anchor, 7))
                    << page.name << " #" << anchor;
            }
        }
    }
}

// Tests and tools may replace the installed text or links after installation
// without asking for a new index; a text or link list of another size is
// indexed again before any position from the old index is used.
TEST(IndexedWalks, AResizedDocumentIsIndexedAgainBeforeUse) {
    test::OffscreenCanvas canvas(160, 96, true);
    ASSERT_TRUE(canvas.ok());
    apply(views[0]);
    install(randomPage(5));
    paintPage();  // uses the index of the long page
    docText.resize(3);
    docLinks.resize(1);
    docLinks[0] = {1, 2, "x", "a"};
    std::vector<Uint32> before = canvas.pixels();
    paintPage();
    std::vector<Uint32> fast = canvas.pixels();
    test::walkedPaintPage();
    EXPECT_EQ(fast, canvas.pixels());
    EXPECT_NE(fast, before);
    EXPECT_EQ(pixelToTextIndex(9, 1), test::walkedPixelToTextIndex(9, 1));
    focusedLink = -1;
    moveLinkFocus(false);
    EXPECT_EQ(focusedLink, 0);
    docLinks.clear();
    SDL_MouseMotionEvent motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.x = 9;
    handleMouseMotion(motion);  // over the cell the removed link held
    EXPECT_EQ(focusedLink, 0);  // unchanged: no link holds it now
    docUrl = "http://h/p#a";
    scrollY = 7;
    scrollToFragment();
    EXPECT_EQ(scrollY, 7);
}

// The find match crossing links, a focused link, translucent colours blended
// over the page and a glyphless code point, at every view and scroll.
TEST(IndexedWalks, PainterMatchesTheWalkPixelForPixel) {
    test::OffscreenCanvas canvas(160, 96);
    ASSERT_TRUE(canvas.ok());
    std::mt19937 random(3);
    for (const Page& page : pages()) {
        install(page);
        for (const View& view : views) {
            apply(view);
            for (int y0 : scrollYs()) {
                for (int state = 0; state < 3; ++state) {
                    std::size_t size = docText.size() + 4;
                    focusedLink =
                        docLinks.empty() || state == 0 ? -1 : int(random() % docLinks.size());
                    findStart = state == 0 ? noMatch : random() % size;
                    findEnd = state == 0 ? noMatch : findStart + random() % 30;
                    bool translucent = state == 2;
                    linkBgColor = {0, 0, 255, Uint8(translucent ? 100 : 255)};
                    linkBgSelColor = {255, 0, 0, Uint8(translucent ? 160 : 255)};
                    SDL_SetRenderDrawBlendMode(
                        renderer, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);

                    scrollY = y0;
                    paintPage();
                    std::vector<Uint32> fast = canvas.pixels();
                    int fastScrollX = scrollX;
                    scrollY = y0;
                    test::walkedPaintPage();
                    std::vector<Uint32> walked = canvas.pixels();
                    ASSERT_EQ(fastScrollX, scrollX);
                    ASSERT_EQ(fast.size(), walked.size());
                    for (std::size_t p = 0; p < fast.size(); ++p) {
                        ASSERT_EQ(fast[p], walked[p]) << where(page, view) << " state " << state
                                                      << " pixel " << p % 160 << "," << p / 160;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillmoss
