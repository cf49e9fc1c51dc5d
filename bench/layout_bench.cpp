#include "layout_bench.h"

#include <benchmark/benchmark.h>

#include <string>

#include "app/page_view.h"
#include "app/shell.h"
#include "bench_pages.h"
#include "doc/document_index.h"
#include "doc/installation.h"
#include "heap_counter.h"
#include "html/layout_choice.h"
#include "nav/page_state.h"

namespace quillmoss::bench {

namespace {

std::string sizeName(std::size_t size) {
    return std::to_string(size / oneMegabyte) + "MB";
}

void layoutBody(benchmark::State& state, const std::string& body, LayoutFunction layout) {
    setDefaultView();
    RectT<int> rect = {0, 0, viewportWidth, viewportHeight};
    double held = 0;
    double peak = 0;
    double textBytes = 0;
    std::size_t links = 0;
    for (auto _ : state) {
        std::size_t before = heapInUse();
        resetHeapPeak();
        FlatDocument doc = layout(body, rect, defaultCell);
        state.PauseTiming();
        if (doc.text.starts_with(U"Error parsing HTML content:")) {
            state.SkipWithError("the generated page is not valid HTML");
            break;
        }
        textBytes = double(doc.text.size() * sizeof(char32_t));
        held = double(heapInUse() - before);
        peak = double(heapPeak() - before);
        links = doc.links.size();
        doc = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * body.size()));
    state.counters["links"] = double(links);
    state.counters["text_MB"] = textBytes / 1e6;
    state.counters["held_x"] = held / textBytes;
    state.counters["peak_x"] = peak / textBytes;
}

void layoutDocument(benchmark::State& state, DocumentFormat format, std::size_t size) {
    layoutBody(state, benchDocument(format, size), chooseLayout("", formatEnding(format)));
}

void layoutHardPage(benchmark::State& state, std::size_t page) {
    const HardPage& hard = hardPages()[page];
    layoutBody(state, hard.body, chooseLayout("", hard.url));
}

void installLargePage(benchmark::State& state, DocumentFormat format) {
    const std::string& body = benchDocument(format, fiveMegabytes);
    std::string url = "page" + std::string(formatEnding(format));
    setDefaultView();
    pageState.url = url;
    pageState.contentType.clear();
    pageState.body = body;
    for (auto _ : state) {
        needsLayout = true;
        installDocument();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * body.size()));
}

// indexDocument() alone, the part of an installation that derives the row
// starts and the link indexes.
void indexLargePage(benchmark::State& state, DocumentFormat format) {
    std::string url = "page" + std::string(formatEnding(format));
    installPage(benchDocument(format, fiveMegabytes), url);
    for (auto _ : state) {
        indexDocument();
    }
    state.counters["rows"] = double(rowCount(documentIndex().rows));
    state.counters["links"] = double(docLinks.size());
}

}  // namespace

void registerLayoutBenchmarks() {
    for (DocumentFormat format : allFormats) {
        for (std::size_t size : {oneMegabyte, fiveMegabytes}) {
            std::string name = "layout/" + std::string(formatName(format)) + "/" + sizeName(size);
            benchmark::RegisterBenchmark(name.c_str(), layoutDocument, format, size)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (std::size_t page = 0; page < hardPages().size(); ++page) {
        std::string name = "layout/" + hardPages()[page].name;
        benchmark::RegisterBenchmark(name.c_str(), layoutHardPage, page)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(largePageRepetitions);
    }
    for (DocumentFormat format : allFormats) {
        std::string name = "install/" + std::string(formatName(format)) + "/5MB";
        benchmark::RegisterBenchmark(name.c_str(), installLargePage, format)
            ->Unit(benchmark::kMillisecond);
    }
    for (DocumentFormat format : {DocumentFormat::html, DocumentFormat::plainText}) {
        std::string name = "index/" + std::string(formatName(format)) + "/5MB";
        benchmark::RegisterBenchmark(name.c_str(), indexLargePage, format)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace quillmoss::bench
