#include "view_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/input_bindings.h"
#include "app/link_focus.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/shell.h"
#include "bench_pages.h"
#include "doc/document_index.h"
#include "doc/find.h"
#include "doc/grid.h"
#include "doc/installation.h"
#include "support/offscreen_canvas.h"

namespace quillmoss::bench {

namespace {

constexpr const char* findWord = "protocol";

// One window and software renderer for every view benchmark; the pointer
// events need the window's own renderer.
void ensureCanvas() {
    static std::unique_ptr<test::OffscreenCanvas> canvas;
    if (!canvas) {
        // Ctrl+C and kill end the run, rather than becoming SDL quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        canvas = std::make_unique<test::OffscreenCanvas>(640, 480, true);
    }
}

enum class Page { large, linkList };

// Installs a page unless it is the installed one already.
void showPage(Page page) {
    ensureCanvas();
    std::string url = page == Page::large ? "page.html" : "links.html";
    if (docUrl != url) {
        installPage(page == Page::large ? benchDocument(DocumentFormat::html, fiveMegabytes)
                                        : linkListDocument(),
                    url);
    }
    if (docText.starts_with(U"Error parsing HTML content:")) {
        std::fprintf(stderr, "bench: the generated page is not valid HTML\n");
        std::exit(1);
    }
    focusedLink = -1;
    findStart = findEnd = noMatch;
    findQuery.clear();
    scrollX = scrollY = 0;
}

// The document pixel of text index `index`, walked out once while setting
// a benchmark up.
SDL_Point documentPixel(std::size_t index) {
    SDL_Point p = {0, 0};
    for (std::size_t i = 0; i < index && i < docText.size(); ++i) {
        if (docText[i] == U'\n') {
            p = {0, p.y + cellHeight};
        } else {
            p.x += cellWidth;
        }
    }
    return p;
}

// The first link with an address whose first cell is wholly on the screen
// scrolled to `top`; -1 for none.
int firstLinkOnScreen(int top) {
    // The text range of the rows wholly on the screen, walked out once.
    std::int64_t firstRow = (std::int64_t(top) + cellHeight - 1) / cellHeight;
    std::int64_t endRow = (std::int64_t(top) + viewportHeight) / cellHeight;
    std::size_t begin = docText.size();
    std::size_t end = docText.size();
    std::int64_t row = 0;
    for (std::size_t i = 0; i <= docText.size(); ++i) {
        if (row == firstRow && begin == docText.size()) {
            begin = i;
        }
        if (row == endRow) {
            end = i;
            break;
        }
        if (i < docText.size() && docText[i] == U'\n') {
            ++row;
        }
    }
    for (std::size_t i = 0; i < docLinks.size(); ++i) {
        const Link& link = docLinks[i];
        if (link.start >= begin && link.start < end && !link.target.empty() &&
            documentPixel(link.start).x + cellWidth <= viewportWidth) {
            return int(i);
        }
    }
    return -1;
}

// One side of a comparison: `prepare` runs untimed before each batch of
// `act` calls.
struct Side {
    std::string name;
    std::function<void()> prepare;
    std::function<void()> act;
};

// Two sides measured in turns, a batch of one and then a batch of the other
// in every iteration, so a machine that gets busier or quieter meanwhile
// affects both alike. The benchmark's time is that of one iteration, both
// batches; each side's time per call in microseconds is NAME_us, and the
// second's as a multiple of the first's SECOND_x.
void compare(benchmark::State& state, const Side& first, const Side& second, int batch) {
    using Clock = std::chrono::steady_clock;
    double seconds[2] = {0, 0};
    const Side* sides[2] = {&first, &second};
    for (auto _ : state) {
        double iteration = 0;
        for (int s = 0; s < 2; ++s) {
            sides[s]->prepare();
            Clock::time_point start = Clock::now();
            for (int k = 0; k < batch; ++k) {
                sides[s]->act();
            }
            double took = std::chrono::duration<double>(Clock::now() - start).count();
            seconds[s] += took;
            iteration += took;
        }
        state.SetIterationTime(iteration);
    }
    double calls = double(state.iterations()) * batch;
    state.counters[first.name + "_us"] = seconds[0] / calls * 1e6;
    state.counters[second.name + "_us"] = seconds[1] / calls * 1e6;
    state.counters[second.name + "_x"] = seconds[1] / seconds[0];
}

void registerComparison(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->MinTime(0.5);
}

// A frame as the main loop paints it when a link is focused, status line
// included; every frame shows the same address.
void paintFrame(int top) {
    scrollY = top;
    paintPage();
    paintStatusLine({0, 0}, "https://docs.example.com/network/address-99999");
    SDL_RenderFlush(renderer);
}

// A side that paints the screen at `top` with its first link focused.
Side paintSide(
    const std::string& name, int top, std::function<void()> prepare = [] {}) {
    int focus = firstLinkOnScreen(top);
    return {name,
            [=] {
                prepare();
                focusedLink = focus;
            },
            [=] { paintFrame(top); }};
}

void paintTopAndEnd(benchmark::State& state) {
    showPage(Page::large);
    compare(state, paintSide("top", 0), paintSide("end", endScroll()), 20);
}

// The last screen of the link list, and the same text with its links taken
// away; each side's link list is indexed before its batch.
void paintWithoutAndWithLinks(benchmark::State& state) {
    showPage(Page::linkList);
    auto links = std::make_shared<std::vector<Link>>(docLinks);
    Side with = paintSide("links", endScroll(), [links] {
        if (docLinks.empty()) {
            docLinks = *links;
            indexDocument();
        }
    });
    Side without = paintSide("no_links", endScroll(), [] {
        if (!docLinks.empty()) {
            docLinks.clear();
            indexDocument();
        }
    });
    compare(state, without, with, 20);
    docLinks = *links;
    indexDocument();
}

// A pointer motion event over the first link on the screen at `top`.
Side pointerSide(const std::string& name, int top) {
    scrollY = top;
    paintPage();  // places the page horizontally, as the frame before the event did
    int link = firstLinkOnScreen(top);
    SDL_Point p = link < 0 ? SDL_Point{0, 0} : documentPixel(docLinks[std::size_t(link)].start);
    SDL_MouseMotionEvent motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.x = p.x - scrollX + cellWidth / 2;
    motion.y = p.y - top + cellHeight / 2;
    int left = scrollX;
    return {name,
            [=] {
                scrollX = left;
                scrollY = top;
            },
            [=] { handleMouseMotion(motion); }};
}

void pointerTopAndEnd(benchmark::State& state) {
    showPage(Page::linkList);
    compare(state, pointerSide("top", 0), pointerSide("end", endScroll()), 1000);
}

// The first Tab (or Shift+Tab) with nothing focused, on the screen at `top`.
Side tabSide(const std::string& name, int top, bool backwards) {
    return {name, [] {},
            [=] {
                focusedLink = -1;
                scrollY = top;
                moveLinkFocus(backwards);
            }};
}

void tabTopAndEnd(benchmark::State& state) {
    showPage(Page::linkList);
    compare(state, tabSide("top", 0, false), tabSide("end", endScroll(), false), 1000);
}

void shiftTabEndAndTop(benchmark::State& state) {
    showPage(Page::linkList);
    compare(state, tabSide("end", endScroll(), true), tabSide("top", 0, true), 1000);
}

// Bringing a match into view alone, without the search that found it: the
// first and the last match of the page, each from the top of the page.
Side centringSide(const std::string& name, bool last) {
    findStart = findEnd = noMatch;
    findQuery.clear();
    findInPage(findWord, last);
    std::uint64_t match = findStart;
    return {name, [] {},
            [=] {
                scrollY = 0;
                scrollCellIntoView(cellPoint(documentIndex().rows, match, {cellWidth, cellHeight}));
            }};
}

void findCentring(benchmark::State& state) {
    showPage(Page::large);
    compare(state, centringSide("first_match", false), centringSide("last_match", true), 1000);
}

// The scroll to the first or the last anchor of the page.
Side fragmentSide(const std::string& name, bool last) {
    std::string anchor;
    for (const Link& link : docLinks) {
        if (!link.anchor.empty()) {
            anchor = link.anchor;
            if (!last) {
                break;
            }
        }
    }
    std::string url = "http://127.0.0.1/page.html#" + anchor;
    return {name, [=] { docUrl = url; },
            [] {
                scrollY = 0;
                scrollToFragment();
            }};
}

void fragmentFirstAndLast(benchmark::State& state) {
    showPage(Page::large);
    compare(state, fragmentSide("first", false), fragmentSide("last", true), 1000);
}

// findInPage repeated with the same query: each call finds the next (or
// previous) match and centres it when it is out of view.
void findRepeated(benchmark::State& state, bool backwards) {
    showPage(Page::large);
    for (auto _ : state) {
        findInPage(findWord, backwards);
    }
}

// A first search for a query that never matches on the 5 MB row of 'a', so
// it reads the whole page: a short and a long query, both ending in 'b'.
void findLongQuery(benchmark::State& state) {
    ensureCanvas();
    const HardPage& row = hardPages()[0];
    installPage(row.body, row.url);
    std::string shortQuery = std::string(25, 'a') + "b";
    std::string longQuery = std::string(500, 'a') + "b";
    auto side = [](const std::string& name, const std::string& query) {
        return Side{name, [] {},
                    [=] {
                        findQuery.clear();
                        findStart = findEnd = noMatch;
                        findInPage(query, false);
                    }};
    };
    compare(state, side("query_26", shortQuery), side("query_501", longQuery), 1);
}

// A resize frame that keeps the layout width (the column cap holds it at 640
// pixels): the handler's decision, a layout pass if it asked for one, and
// the repaint.
void resizeKeepingWidth(benchmark::State& state) {
    showPage(Page::large);
    int laidOut = 0;
    for (auto _ : state) {
        viewportWidth = windowWidth = viewportWidth == 1000 ? 1100 : 1000;
        fitToViewport();
        if (needsLayout) {
            ++laidOut;
            installDocument();
        }
        paintPage();
        SDL_RenderFlush(renderer);
    }
    state.counters["layouts"] = laidOut;
    setDefaultView();
}

// From Enter to the painted frame: installing a page and painting its first
// screen, as the frame after a load does.
void openAndPaint(benchmark::State& state, const std::string* body, std::string url) {
    ensureCanvas();
    for (auto _ : state) {
        installPage(*body, url);
        paintPage();
        SDL_RenderFlush(renderer);
    }
}

}  // namespace

void registerViewBenchmarks() {
    registerComparison("paint/5MB", paintTopAndEnd);
    registerComparison("paint/links_100k", paintWithoutAndWithLinks);
    registerComparison("pointer/links_100k", pointerTopAndEnd);
    registerComparison("tab/links_100k", tabTopAndEnd);
    registerComparison("shift_tab/links_100k", shiftTabEndAndTop);
    registerComparison("find_centring/5MB", findCentring);
    registerComparison("fragment/5MB", fragmentFirstAndLast);
    registerComparison("find_long_query/long_row", findLongQuery);
    benchmark::RegisterBenchmark("resize_same_width/5MB", resizeKeepingWidth)
        ->Unit(benchmark::kMicrosecond);
    for (DocumentFormat format : allFormats) {
        std::string name = "open/" + std::string(formatName(format)) + "/5MB";
        benchmark::RegisterBenchmark(name.c_str(), openAndPaint,
                                     &benchDocument(format, fiveMegabytes),
                                     "page" + std::string(formatEnding(format)))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(largePageRepetitions);
    }
    for (const HardPage& page : hardPages()) {
        benchmark::RegisterBenchmark(("open/" + page.name).c_str(), openAndPaint, &page.body,
                                     page.url)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(largePageRepetitions);
    }
    benchmark::RegisterBenchmark("find/5MB/forwards", findRepeated, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("find/5MB/backwards", findRepeated, true)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace quillmoss::bench
