#include "peer_bench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_pages.h"

extern char** environ;

namespace quillmoss::bench {

namespace {

std::filesystem::path& fileFolder() {
    static std::filesystem::path folder;
    return folder;
}

// The generated 5 MB document as a file of the format's ending.
std::string documentFile(DocumentFormat format) {
    std::filesystem::path& folder = fileFolder();
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmoss-bench-XXXXXX");
        if (!mkdtemp(pattern.data())) {
            return "";
        }
        folder = pattern;
    }
    std::filesystem::path file = folder / ("page" + std::string(formatEnding(format)));
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        const std::string& body = benchDocument(format, fiveMegabytes);
        out.write(body.data(), std::streamsize(body.size()));
    }
    return file;
}

bool onPath(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        end = end == std::string::npos ? dirs.size() : end;
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Runs a program with its output thrown away and waits for it; false when it
// could not start or did not exit with 0.
bool runQuietly(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Program {
    std::string name;
    std::vector<std::string> command;  // the file is added at the end
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each iteration runs every installed program once on the same file, one
// after the other, so a machine that gets busier or quieter meanwhile
// affects them alike. Reports each program's median time in ms and the
// others' medians as multiples of layout-dump's.
void comparePrograms(benchmark::State& state, DocumentFormat format) {
    std::vector<Program> programs = {{"layout-dump", {QUILLMOSS_LAYOUT_DUMP}},
                                     {"links2", {"links2", "-dump"}},
                                     {"w3m", {"w3m", "-dump"}}};
    std::string file = documentFile(format);
    if (file.empty()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    std::vector<Program> present;
    for (Program& program : programs) {
        if (onPath(program.command[0])) {
            program.command.push_back(file);
            present.push_back(program);
        }
    }
    std::vector<std::vector<double>> seconds(present.size());
    for (auto _ : state) {
        for (std::size_t p = 0; p < present.size(); ++p) {
            auto start = std::chrono::steady_clock::now();
            if (!runQuietly(present[p].command)) {
                state.SkipWithError((present[p].name + " failed").c_str());
                return;
            }
            seconds[p].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    double ours = median(seconds[0]);
    for (std::size_t p = 0; p < present.size(); ++p) {
        double theirs = median(seconds[p]);
        state.counters[present[p].name + "_ms"] = theirs * 1000;
        if (p > 0) {
            state.counters[present[p].name + "_x"] = theirs / ours;
        }
    }
}

}  // namespace

void registerPeerBenchmarks() {
    for (DocumentFormat format : {DocumentFormat::html, DocumentFormat::plainText}) {
        std::string label = "peer/" + std::string(formatName(format)) + "/5MB";
        benchmark::RegisterBenchmark(label.c_str(), comparePrograms, format)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(7);
    }
}

void removePeerFiles() {
    if (!fileFolder().empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(fileFolder(), ignored);
    }
}

}  // namespace quillmoss::bench
