#include "fetch_bench.h"

#include <benchmark/benchmark.h>

#include "bench_pages.h"
#include "net/fetch.h"
#include "support/loopback_server.h"

namespace quillmoss::bench {

namespace {

void fetchLargePage(benchmark::State& state) {
    const std::string& body = benchDocument(DocumentFormat::html, fiveMegabytes);
    test::LoopbackServer server([&](const test::LoopbackRequest& request) {
        return test::httpAnswer(request, {200, "text/html", body});
    });
    if (!server.ok()) {
        state.SkipWithError("no loopback server");
        return;
    }
    std::string url = server.url("http", "/page.html");
    for (auto _ : state) {
        FetchResult result;
        if (!fetchHttp(url, result) || result.body.size() != body.size()) {
            state.SkipWithError("the fetch failed");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * body.size()));
}

}  // namespace

void registerFetchBenchmarks() {
    benchmark::RegisterBenchmark("fetch/5MB", fetchLargePage)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace quillmoss::bench
