#include "targets.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
// comparison reports for its second side, or its inverse when that is
// larger, so a difference counts whichever side it favours.
void flatRow(std::ostream& out, const std::string& what, const Runs& runs, const std::string& name,
             const char* key) {
    std::optional<double> r = counter(runs, name, key);
    if (r && *r > 0) {
        r = std::max(*r, 1 / *r);
    }
    row(out, what, r, "x", "<= 1.5x", r && *r <= 1.5);
}

std::optional<double> milliseconds(const Runs& runs, const std::string& name) {
    std::optional<double> s = seconds(runs, name);
    return s ? std::optional<double>(*s * 1000) : std::nullopt;
}

void timeRow(std::ostream& out, const std::string& what, std::optional<double> ms, double boundMs) {
    char bound[32];
    std::snprintf(bound, sizeof bound, "<= %g ms", boundMs);
    row(out, what, ms, " ms", bound, ms && *ms <= boundMs);
}

// The longest a single action may take from the key to the painted frame.
constexpr double actionBoundMs = 250;

std::optional<double> peerMs(const Runs& runs, const std::string& name, const std::string& peer) {
    return counter(runs, name, (peer + "_ms").c_str());
}

// The whole-process comparisons: links2 on the table-free page, and the
// faster of links2 and w3m on the text formats.
void printPeers(std::ostream& out, const Runs& runs) {
    for (const char* page : {"html", "html_no_tables"}) {
        std::string name = "peer/" + std::string(page) + "/5MB";
        if (findRun(runs, name) && !counter(runs, name, "links2_x")) {
            out << name << ": links2 is not installed or did not show the page\n";
        }
        for (const char* peer : {"links2", "w3m"}) {
            std::optional<double> r = counter(runs, name, (std::string(peer) + "_x").c_str());
            std::string what = std::string(peer) + " -dump / layout-dump, 5 MB " + page;
            if (std::string(page) == "html_no_tables" && std::string(peer) == "links2") {
                row(out, what, r, "x", ">= 5x", r && *r >= 5);
            } else {
                row(out, what, r, "x", "", std::nullopt);
            }
        }
    }
    for (const char* page : {"txt", "gmi", "gopher"}) {
        std::string name = "peer/" + std::string(page) + "/5MB";
        std::optional<double> ours = peerMs(runs, name, "layout-dump");
        std::optional<double> links2 = peerMs(runs, name, "links2");
        std::optional<double> w3m = peerMs(runs, name, "w3m");
        if (!ours || !links2 || !w3m) {
            if (findRun(runs, name)) {
                out << name << ": a peer is missing or did not show the page\n";
            }
            continue;
        }
        double r = std::min(*links2, *w3m) / *ours;
        row(out, "faster of links2, w3m / layout-dump, 5 MB " + std::string(page), r, "x", ">= 2x",
            r >= 2);
    }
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

    flatRow(out, "paint + status line: end vs top, 5 MB", runs, "paint/5MB", "end_x");
    flatRow(out, "paint + status line: 100,000 links vs none", runs, "paint/links_100k", "links_x");
    flatRow(out, "pointer event (hit test, link lookup): end vs top", runs, "pointer/links_100k",
            "end_x");
    flatRow(out, "first Tab: end vs top", runs, "tab/links_100k", "end_x");
    flatRow(out, "first Shift+Tab: top vs end", runs, "shift_tab/links_100k", "top_x");
    flatRow(out, "find centring alone: last vs first match", runs, "find_centring/5MB",
            "last_match_x");
    flatRow(out, "fragment scroll: last vs first anchor", runs, "fragment/5MB", "last_x");
    std::optional<double> longQuery = counter(runs, "find_long_query/long_row", "query_501_x");
    row(out, "find on a 5 MB row: 501- vs 26-character query", longQuery, "x", "<= 2x",
        longQuery && *longQuery <= 2);
    timeRow(out, "resize keeping the layout width, 5 MB, with repaint",
            milliseconds(runs, "resize_same_width/5MB"), 1);
    std::optional<double> glyphs = counter(runs, "glyphs/batch_100_on_5000", "full_x");
    row(out, "100 new glyphs: sheet of 5,000 / empty sheet", glyphs, "x", "<= 2x",
        glyphs && *glyphs <= 2);

    for (DocumentFormat format : allFormats) {
        std::string name = "layout/" + std::string(formatName(format)) + "/5MB";
        timeRow(out, name + ": time", milliseconds(runs, name), 100);
        std::optional<double> held = counter(runs, name, "held_x");
        row(out, name + ": memory held / UTF-32 text", held, "x", "<= 2x", held && *held <= 2);
    }
    timeRow(out, "layout/deep_nesting (10,000 levels, 5 MB of words): time",
            milliseconds(runs, "layout/deep_nesting"), 500);
    std::optional<double> deepPeak = counter(runs, "layout/deep_nesting", "peak_x");
    row(out, "layout/deep_nesting: peak memory / UTF-32 text", deepPeak, "x", "<= 1.5x",
        deepPeak && *deepPeak <= 1.5);
    timeRow(out, "layout/gemini_links (5 MB): time", milliseconds(runs, "layout/gemini_links"),
            150);
    timeRow(out, "layout/markdown_links (5 MB): time", milliseconds(runs, "layout/markdown_links"),
            150);

    printPeers(out, runs);

    // Every action from the key to the painted frame: the openings fastest
    // first, then find and resize, and the worst of them all last. A
    // repeated opening has several runs but one row.
    std::set<std::string> openings;
    for (const Run& run : runs) {
        if (run.run_name.function_name.starts_with("open/")) {
            openings.insert(run.run_name.function_name);
        }
    }
    std::vector<std::pair<double, std::string>> actions;
    for (const std::string& name : openings) {
        if (std::optional<double> ms = milliseconds(runs, name)) {
            actions.push_back({*ms, name + ": Enter to painted frame"});
        }
    }
    std::sort(actions.begin(), actions.end());
    if (std::optional<double> us = counter(runs, "find_long_query/long_row", "query_501_us")) {
        actions.push_back({*us / 1000, "find, 501 characters, on the 5 MB row"});
    }
    if (std::optional<double> ms = milliseconds(runs, "resize_same_width/5MB")) {
        actions.push_back({*ms, "resize keeping the width, 5 MB"});
    }
    for (const auto& [ms, what] : actions) {
        timeRow(out, what, ms, actionBoundMs);
    }
    if (!actions.empty()) {
        auto worst = std::max_element(actions.begin(), actions.end());
        timeRow(out, "WORST single action: " + worst->second, worst->first, actionBoundMs);
    }
}

}  // namespace quillmoss::bench
