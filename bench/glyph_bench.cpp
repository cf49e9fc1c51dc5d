// What a batch of new glyphs costs on a full sheet compared with an empty
// one: a batch uploads only its own images, so the sheet's size should not
// matter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "support/offscreen_canvas.h"
#include "text/truetype_font.h"

namespace quillmoss::bench {
namespace {

const std::string cjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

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
    std::FILE* saved = stdout;  // the statistics lines
    stdout = std::fopen("/dev/null", "w");
    ensureGlyphs(*atlas, ideographs(0x4E00, held));
    auto start = std::chrono::steady_clock::now();
    ensureGlyphs(*atlas, ideographs(char32_t(0x4E00 + held), 100));
    auto end = std::chrono::steady_clock::now();
    std::fclose(stdout);
    stdout = saved;
    return std::chrono::duration<double>(end - start).count();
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

}  // namespace
}  // namespace quillmoss::bench
