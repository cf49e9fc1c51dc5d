#include "peer_bench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

void runPeer(benchmark::State& state, DocumentFormat format, std::vector<std::string> command) {
    if (!onPath(command[0])) {
        state.SkipWithError((command[0] + " is not installed").c_str());
        return;
    }
    std::string file = documentFile(format);
    if (file.empty()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    command.push_back(file);
    for (auto _ : state) {
        if (!runQuietly(command)) {
            state.SkipWithError((command[0] + " failed").c_str());
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fiveMegabytes));
}

}  // namespace

void registerPeerBenchmarks() {
    const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"layout-dump", {QUILLMOSS_LAYOUT_DUMP}},
        {"w3m", {"w3m", "-dump"}},
        {"links2", {"links2", "-dump"}},
    };
    for (DocumentFormat format : {DocumentFormat::html, DocumentFormat::plainText}) {
        for (const auto& [name, command] : programs) {
            std::string label = "peer/" + std::string(formatName(format)) + "/" + name;
            benchmark::RegisterBenchmark(label.c_str(), runPeer, format, command)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

void removePeerFiles() {
    if (!fileFolder().empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(fileFolder(), ignored);
    }
}

}  // namespace quillmoss::bench
