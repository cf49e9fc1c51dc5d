// quillmoss_bench: what the browser does for its users, on large generated
// pages, and the targets those figures must keep. Flags are Google
// Benchmark's (--benchmark_filter=REGEX and so on).

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <iostream>

#include "fetch_bench.h"
#include "layout_bench.h"
#include "peer_bench.h"
#include "targets.h"
#include "view_bench.h"

int main(int argc, char** argv) {
    using namespace quillmoss::bench;
    curl_global_init(CURL_GLOBAL_ALL);
    registerLayoutBenchmarks();
    registerViewBenchmarks();
    registerFetchBenchmarks();
    registerPeerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTargets(std::cout, reporter.runs());
    benchmark::Shutdown();
    removePeerFiles();
    curl_global_cleanup();
    return 0;
}
