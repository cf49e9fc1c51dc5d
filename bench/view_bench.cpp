#include "view_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/input_bindings.h"
#include "app/link_focus.h"
#include "app/painter.h"
#include "app/shell.h"
#include "bench_pages.h"
#include "doc/find.h"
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
        canvas = std::make_unique<test::OffscreenCanvas>(640, 480, true);
    }
}

enum class Page { large, linkList, linkListWithout };

// Installs a page unless it is the installed one already.
void showPage(Page page) {
    static int installed = -1;
    ensureCanvas();
    if (installed != int(page)) {
        if (page == Page::large) {
            installPage(benchDocument(DocumentFormat::html, fiveMegabytes), "page.html");
        } else {
            installPage(linkListDocument(page == Page::linkList), "links.html");
        }
        installed = int(page);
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

enum class Place { top, end };

void scrollTo(Place place) {
    scrollX = 0;
    scrollY = place == Place::top ? 0 : endScroll();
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

// The first link with an address whose first cell is wholly on the screen,
// so the status line has something to show; -1 for none.
int firstLinkOnScreen() {
    // The text range of the rows wholly on the screen, walked out once.
    std::int64_t firstRow = (std::int64_t(scrollY) + cellHeight - 1) / cellHeight;
    std::int64_t endRow = (std::int64_t(scrollY) + viewportHeight) / cellHeight;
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
            documentPixel(link.start).x + cellWidth <= scrollX + viewportWidth) {
            return int(i);
        }
    }
    return -1;
}

// A frame as the main loop paints it when a link is focused. Every paint
// benchmark shows the same address, so pages without links draw the same
// status line as their twins.
void paintFrame() {
    paintPage();
    paintStatusLine({0, 0}, "https://docs.example.com/network/address-99999");
    SDL_RenderFlush(renderer);
}

void paint(benchmark::State& state, Page page, Place place) {
    showPage(page);
    scrollTo(place);
    focusedLink = firstLinkOnScreen();
    int keepScroll = scrollY;
    for (auto _ : state) {
        scrollY = keepScroll;
        paintFrame();
    }
    state.counters["links"] = double(docLinks.size());
}

// The window pixel in the middle of a link's first cell.
SDL_Point linkPixel(int link) {
    SDL_Point p = link < 0 ? SDL_Point{0, 0} : documentPixel(docLinks[std::size_t(link)].start);
    return {p.x - scrollX + cellWidth / 2, p.y - scrollY + cellHeight / 2};
}

void pointer(benchmark::State& state, Place place) {
    showPage(Page::linkList);
    scrollTo(place);
    paintPage();  // places the page horizontally, as the frame before the event did
    SDL_Point at = linkPixel(firstLinkOnScreen());
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = at.x;
    event.motion.y = at.y;
    for (auto _ : state) {
        handleMouseMotion(event.motion);
    }
    state.counters["link"] = focusedLink;
}

void firstTab(benchmark::State& state, Place place, bool backwards) {
    showPage(Page::linkList);
    scrollTo(place);
    int start = scrollY;
    for (auto _ : state) {
        focusedLink = -1;
        scrollY = start;
        moveLinkFocus(backwards);
    }
    state.counters["link"] = focusedLink;
}

void findRepeated(benchmark::State& state, bool backwards) {
    showPage(Page::large);
    for (auto _ : state) {
        findInPage(findWord, backwards);
    }
}

// A first search: forwards it finds the first match near the top, backwards
// the last match near the end; both then centre the match.
void findFirst(benchmark::State& state, bool backwards) {
    showPage(Page::large);
    for (auto _ : state) {
        findStart = findEnd = noMatch;
        scrollY = 0;
        findInPage(findWord, backwards);
    }
    state.counters["match"] = double(findStart);
}

void fragment(benchmark::State& state, Place place) {
    showPage(Page::large);
    std::string anchor;
    for (std::size_t i = 0; i < docLinks.size(); ++i) {
        if (!docLinks[i].anchor.empty()) {
            anchor = docLinks[i].anchor;
            if (place == Place::top) {
                break;
            }
        }
    }
    docUrl = "http://127.0.0.1/page.html#" + anchor;
    for (auto _ : state) {
        scrollY = 0;
        scrollToFragment();
    }
    state.counters["scrollY"] = scrollY;
}

}  // namespace

void registerViewBenchmarks() {
    // Pairs of these are compared, so each is the median of a few short
    // runs: one run can fall into a moment when the machine is busier.
    auto repeated = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMicrosecond)->MinTime(0.1)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    repeated(benchmark::RegisterBenchmark("paint/5MB/top", paint, Page::large, Place::top));
    repeated(benchmark::RegisterBenchmark("paint/5MB/end", paint, Page::large, Place::end));
    repeated(
        benchmark::RegisterBenchmark("paint/links_100k/end", paint, Page::linkList, Place::end));
    repeated(benchmark::RegisterBenchmark("paint/no_links/end", paint, Page::linkListWithout,
                                          Place::end));
    repeated(benchmark::RegisterBenchmark("pointer/links_100k/top", pointer, Place::top));
    repeated(benchmark::RegisterBenchmark("pointer/links_100k/end", pointer, Place::end));
    repeated(benchmark::RegisterBenchmark("tab/links_100k/top", firstTab, Place::top, false));
    repeated(benchmark::RegisterBenchmark("tab/links_100k/end", firstTab, Place::end, false));
    repeated(benchmark::RegisterBenchmark("shift_tab/links_100k/end", firstTab, Place::end, true));
    repeated(benchmark::RegisterBenchmark("shift_tab/links_100k/top", firstTab, Place::top, true));
    repeated(benchmark::RegisterBenchmark("find/5MB/forwards", findRepeated, false));
    repeated(benchmark::RegisterBenchmark("find/5MB/backwards", findRepeated, true));
    repeated(benchmark::RegisterBenchmark("find/5MB/first_match", findFirst, false));
    repeated(benchmark::RegisterBenchmark("find/5MB/last_match", findFirst, true));
    repeated(benchmark::RegisterBenchmark("fragment/5MB/first", fragment, Place::top));
    repeated(benchmark::RegisterBenchmark("fragment/5MB/last", fragment, Place::end));
}

}  // namespace quillmoss::bench
