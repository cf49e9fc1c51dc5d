#pragma once

#include <benchmark/benchmark.h>

#include <ostream>
#include <vector>

namespace quillmoss::bench {

// The console table of every run (of a repeated benchmark, its median),
// which also keeps the runs for the targets.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    const std::vector<Run>& runs() const { return runs_; }

  private:
    std::vector<Run> runs_;
};

// The table of targets: each figure computed from the runs, the bound it must
// keep and whether it does. Targets whose benchmarks did not run are left out.
void printTargets(std::ostream& out, const std::vector<benchmark::BenchmarkReporter::Run>& runs);

}  // namespace quillmoss::bench
