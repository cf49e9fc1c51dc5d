#include "targets.h"

#include <cstdio>
#include <optional>
#include <string>

#include "document_generator.h"

namespace quillmoss::bench {

namespace {

using Run = benchmark::BenchmarkReporter::Run;
using Runs = std::vector<Run>;

// The median of a benchmark's repetitions when it was repeated, else its
// one run.
const Run* findRun(const Runs& runs, const std::string& name) {
    const Run* found = nullptr;
    for (const Run& run : runs) {
        if (run.run_name.function_name != name || run.error_occurred) {
            continue;
        }
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            return &run;
        }
        if (run.run_type == Run::RT_Iteration && !found) {
            found = &run;
        }
    }
    return found;
}

// Wall-clock seconds per iteration.
std::optional<double> seconds(const Runs& runs, const std::string& name) {
    const Run* run = findRun(runs, name);
    if (!run || run->iterations == 0) {
        return std::nullopt;
    }
    return run->GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run->time_unit);
}

std::optional<double> counter(const Runs& runs, const std::string& name, const char* key) {
    const Run* run = findRun(runs, name);
    if (!run || !run->counters.count(key)) {
        return std::nullopt;
    }
    return double(run->counters.at(key));
}

std::string formatted(double value, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", value, unit);
    return text;
}

// One line of the table; a figure without a bound gets no verdict.
void row(std::ostream& out, const std::string& what, std::optional<double> figure, const char* unit,
         const std::string& bound, std::optional<bool> met) {
    if (!figure) {
        return;
    }
    const char* verdict = !met ? "" : *met ? "met" : "MISSED";
    char line[256];
    std::snprintf(line, sizeof line, "%-58s %12s  %-10s %s\n", what.c_str(),
                  formatted(*figure, unit).c_str(), bound.c_str(), verdict);
    out << line;
}

// A cost that must not grow with the place on the page: the multiple a
// comparison reports for its second side.
void flatRow(std::ostream& out, const std::string& what, const Runs& runs, const std::string& name,
             const char* key) {
    std::optional<double> r = counter(runs, name, key);
    row(out, what, r, "x", "<= 1.5x", r && *r <= 1.5);
}

}  // namespace

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    runs_.insert(runs_.end(), runs.begin(), runs.end());
    // Of a repeated benchmark's statistics only the median is shown.
    std::vector<Run> shown;
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median") {
            shown.push_back(run);
        }
    }
    if (!shown.empty()) {
        ConsoleReporter::ReportRuns(shown);
    }
}

void printTargets(std::ostream& out, const Runs& runs) {
    out << "\nTargets\n";
    char head[256];
    std::snprintf(head, sizeof head, "%-58s %12s  %-10s %s\n", "measure", "figure", "target",
                  "verdict");
    out << head << std::string(92, '-') << "\n";

    flatRow(out, "paint + status line: last screen / first screen, 5 MB", runs, "paint/5MB",
            "end_x");
    flatRow(out, "paint + status line: 100,000 links / same page without", runs, "paint/links_100k",
            "links_x");
    flatRow(out, "pointer event (hit test, link lookup): end / top", runs, "pointer/links_100k",
            "end_x");
    flatRow(out, "first Tab: page end / page top", runs, "tab/links_100k", "end_x");
    flatRow(out, "first Shift+Tab: page top / page end", runs, "shift_tab/links_100k", "top_x");
    flatRow(out, "find centring: last match / first match", runs, "find_centring/5MB",
            "last_match_x");
    flatRow(out, "fragment scroll: last anchor / first anchor", runs, "fragment/5MB", "last_x");
    std::optional<double> glyphs = counter(runs, "glyphs/batch_100_on_5000", "full_x");
    row(out, "100 new glyphs: sheet of 5,000 / empty sheet", glyphs, "x", "<= 2x",
        glyphs && *glyphs <= 2);

    for (DocumentFormat format : allFormats) {
        std::string name = "layout/" + std::string(formatName(format)) + "/5MB";
        std::optional<double> s = seconds(runs, name);
        std::optional<double> ms = s ? std::optional<double>(*s * 1000) : std::nullopt;
        row(out, name + ": time", ms, " ms", "< 100 ms", ms && *ms < 100);
        std::optional<double> held = counter(runs, name, "held_x");
        row(out, name + ": memory held / UTF-32 text", held, "x", "<= 2x", held && *held <= 2);
    }

    for (const char* format : {"html", "txt"}) {
        std::string name = "peer/" + std::string(format) + "/5MB";
        for (const char* peer : {"links2", "w3m"}) {
            std::optional<double> r = counter(runs, name, (std::string(peer) + "_x").c_str());
            std::string what =
                std::string(peer) + " -dump / layout-dump, 5 MB " + format + ", whole process";
            bool targeted = std::string(format) == "html" && std::string(peer) == "links2";
            if (!r && findRun(runs, name)) {
                out << what << ": " << peer << " is not installed\n";
            } else if (targeted) {
                row(out, what, r, "x", ">= 4x", r && *r >= 4);
            } else {
                row(out, what, r, "x", "", std::nullopt);
            }
        }
    }
}

}  // namespace quillmoss::bench
