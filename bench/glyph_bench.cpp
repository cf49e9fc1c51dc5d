// What glyphs cost: a batch of new glyphs on a full sheet compared with an
// empty one (a batch uploads only its own images, so the sheet's size should
// not matter); the memory of glyph sheets while a page of every code point is
// scrolled through at a large size (bounded by the sheet budget, not by the
// page); and a paint of a screen of ASCII whose glyphs are all prepared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/fonts.h"
#include "app/page_view.h"
#include "app/painter.h"
#include "app/settings.h"
#include "app/shell.h"
#include "base/utf8.h"
#include "doc/installation.h"
#include "heap_counter.h"
#include "nav/page_state.h"
#include "support/offscreen_canvas.h"
#include "text/truetype_font.h"

namespace quillmoss::bench {
namespace {

const std::string cjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const std::string monoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keeps the statistics lines of the batches off the benchmark's output.
class QuietOutput {
  public:
    QuietOutput() : saved_(stdout) { stdout = std::fopen("/dev/null", "w"); }
    ~QuietOutput() {
        std::fclose(stdout);
        stdout = saved_;
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

  private:
    std::FILE* saved_;
};

std::u32string ideographs(char32_t first, int count) {
    std::u32string text;
    for (int i = 0; i < count; ++i) {
        text += char32_t(first + char32_t(i));
    }
    return text;
}

// Seconds one batch of 100 new ideographs takes on an atlas that already
// holds `held` of them.
double batchSeconds(int held) {
    std::unique_ptr<FontAtlas> atlas = loadTrueTypeFont(cjkFont, 48);
    if (!atlas) {
        return 0;
    }
    QuietOutput quiet;
    ensureGlyphs(*atlas, ideographs(0x4E00, held));
    auto start = Clock::now();
    ensureGlyphs(*atlas, ideographs(char32_t(0x4E00 + held), 100));
    return secondsSince(start);
}

void glyphBatch(benchmark::State& state) {
    test::OffscreenCanvas canvas(64, 64);
    if (!canvas.ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    double empty = 0;
    double full = 0;
    for (auto _ : state) {
        empty += batchSeconds(0);
        double t = batchSeconds(5000);
        full += t;
        state.SetIterationTime(t);
    }
    state.counters["full_x"] = empty > 0 ? full / empty : 0;
}

BENCHMARK(glyphBatch)->Name("glyphs/batch_100_on_5000")->UseManualTime()->Iterations(5);

// A text page of every code point of the first two planes, 64 to a line,
// the surrogates and noncharacters left out.
std::string everyCodePoint() {
    std::u32string text;
    int column = 0;
    for (char32_t c = 0x20; c < 0x20000; ++c) {
        bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        bool nonCharacter = (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF);
        if (surrogate || nonCharacter || (c >= 0x7F && c < 0xA0)) {
            continue;
        }
        text += c;
        if (++column % 64 == 0) {
            text += U'\n';
        }
    }
    std::string bytes;
    appendUtf8(bytes, text);
    return bytes;
}

// A window of the usual size with the TrueType font at `size` pixels and a
// text page in it.
struct FontWindow {
    explicit FontWindow(int size, const std::string& page) {
        settings.font = FontSetting{FontType::ttf, monoFont, size};
        canvas = std::make_unique<test::OffscreenCanvas>(1280, 1024);
        settings.font.reset();
        if (!ok()) {
            return;
        }
        pageState = {"page.txt", "text/plain", page};
        needsLayout = glyphCheckPending = true;
        installDocument();
        scrollX = scrollY = 0;
    }
    bool ok() const { return canvas->ok() && pageFont->isTrueType; }

    std::unique_ptr<test::OffscreenCanvas> canvas;
};

void scrollEveryCodePoint(benchmark::State& state) {
    FontWindow window(96, everyCodePoint());
    if (!window.ok()) {
        state.SkipWithError("no renderer or no font");
        return;
    }
    QuietOutput quiet;
    std::size_t peakSheets = 0;
    std::size_t peakHeap = 0;
    int screens = 0;
    double seconds = 0;
    for (auto _ : state) {
        resetHeapPeak();
        auto start = Clock::now();
        for (scrollY = 0; scrollY < docBounds.y + docBounds.h; scrollY += viewportHeight) {
            needsRedraw = true;
            paintPage();
            peakSheets = std::max(peakSheets, pageFont->sheetBytes);
            ++screens;
        }
        double t = secondsSince(start);
        seconds += t;
        state.SetIterationTime(t);
        peakHeap = std::max(peakHeap, heapPeak());
    }
    state.counters["screens"] = screens;
    state.counters["ms_per_screen"] = screens > 0 ? seconds * 1000 / screens : 0;
    state.counters["sheets_MiB"] = double(peakSheets) / (1 << 20);
    state.counters["heap_MiB"] = double(peakHeap) / (1 << 20);
}

BENCHMARK(scrollEveryCodePoint)
    ->Name("glyphs/scroll_every_code_point_96px")
    ->UseManualTime()
    ->Iterations(1);

// A screen whose glyphs are all prepared: what every paint of an ASCII page
// costs once its batch is done.
void paintAsciiScreen(benchmark::State& state) {
    std::string page;
    for (int row = 0; row < 200; ++row) {
        for (int column = 0; column < 140; ++column) {
            page += char(0x21 + (row * 7 + column) % 94);
        }
        page += '\n';
    }
    FontWindow window(16, page);
    if (!window.ok()) {
        state.SkipWithError("no renderer or no font");
        return;
    }
    QuietOutput quiet;
    paintPage();
    for (auto _ : state) {
        needsRedraw = true;
        paintPage();
    }
}

BENCHMARK(paintAsciiScreen)->Name("glyphs/paint_ascii_screen_16px")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmoss::bench
