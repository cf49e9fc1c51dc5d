// Checking a certificate against a store of 100,000 hosts, far more than
// anyone meets: a known host (a read and a parse, no lock) and a new one
// (the lock, a second read, a rewrite with fsync).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "net/known_hosts.h"
#include "support/scratch_directory.h"

namespace quillmoss::bench {
namespace {

constexpr int storedHosts = 100000;
constexpr std::int64_t now = 1'700'000'000;

std::string hostName(int i) {
    return "capsule-" + std::to_string(i) + ".example.org:1965";
}

// A fingerprint of its own for each host.
std::string keyOf(int i) {
    char text[65];
    std::snprintf(text, sizeof text, "%064x", i);
    return text;
}

// A store in a scratch folder of its own, for the benchmark's time.
struct LargeStore {
    test::ScratchDirectory scratch;
    LargeStore() {
        ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
        std::vector<KnownHost> hosts;
        for (int i = 0; i < storedHosts; ++i) {
            hosts.push_back({hostName(i), keyOf(i), now + 86400});
        }
        std::filesystem::create_directories(scratch.path() / "quillmoss");
        std::ofstream(knownHostsPath()) << formatKnownHosts(hosts);
    }
    ~LargeStore() { ::unsetenv("XDG_DATA_HOME"); }
};

void checkKnown(benchmark::State& state) {
    LargeStore store;
    KnownHost seen{hostName(storedHosts / 2), keyOf(storedHosts / 2), now + 86400};
    for (auto _ : state) {
        KnownHostCheck check = checkKnownHost(seen, now);
        if (!check.accepted) {
            state.SkipWithError("the known host was refused");
            return;
        }
    }
}

void storeNew(benchmark::State& state) {
    LargeStore store;
    int next = storedHosts;
    for (auto _ : state) {
        KnownHostCheck check = checkKnownHost({hostName(next), keyOf(next), now + 86400}, now);
        ++next;
        if (check.store.outcome != StoreUpdateOutcome::changed) {
            state.SkipWithError("the new host was not stored");
            return;
        }
    }
}

BENCHMARK(checkKnown)->Name("known_hosts/check_known_of_100000")->Unit(benchmark::kMillisecond);
BENCHMARK(storeNew)->Name("known_hosts/store_new_into_100000")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmoss::bench
