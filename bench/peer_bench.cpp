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
#include <iterator>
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

// A page the comparison runs on: a generated 5 MB document, or the HTML one
// without tables.
struct PeerPage {
    std::string name;
    DocumentFormat format;
    bool tables = true;
};

const std::string& pageBody(const PeerPage& page) {
    static const std::string withoutTables = generateDocumentWithoutTables(fiveMegabytes);
    return page.tables ? benchDocument(page.format, fiveMegabytes) : withoutTables;
}

// The page as a file of its format's ending.
std::string documentFile(const PeerPage& page) {
    std::filesystem::path& folder = fileFolder();
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmoss-bench-XXXXXX");
        if (!mkdtemp(pattern.data())) {
            return "";
        }
        folder = pattern;
    }
    std::filesystem::path file = folder / (page.name + std::string(formatEnding(page.format)));
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        const std::string& body = pageBody(page);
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

// Runs a program with its output written to `output` and waits for it;
// false when it could not start or did not exit with 0.
bool runTo(const std::vector<std::string>& command, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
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

// The bytes of the page text a program wrote: layout-dump's text ends where
// its title section begins.
std::size_t pageTextSize(const std::string& output, bool ours) {
    std::ifstream in(output, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t end = ours ? text.rfind("\n--- title\n") : std::string::npos;
    if (end == std::string::npos) {
        end = text.size();
    }
    // An error page or a refusal would not show the page's heading.
    return text.find("Generated page") < end ? end : 0;
}

// Each iteration runs every installed program once on the same file, one
// after the other, so a machine that gets busier or quieter meanwhile
// affects them alike. Each output must be the page: its heading there and
// its text within half and twice the size of layout-dump's. Reports each
// program's median time in ms and the others' medians as multiples of
// layout-dump's.
void comparePrograms(benchmark::State& state, PeerPage page) {
    // Tables as rows of cells, as this layout puts them.
    std::vector<Program> programs = {{"layout-dump", {QUILLMOSS_LAYOUT_DUMP}},
                                     {"links2", {"links2", "-dump", "-html-tables", "0"}},
                                     {"w3m", {"w3m", "-dump"}}};
    std::string file = documentFile(page);
    if (file.empty()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    std::string output = file + ".out";
    std::vector<Program> present;
    for (Program& program : programs) {
        if (onPath(program.command[0])) {
            program.command.push_back(file);
            present.push_back(program);
        }
    }
    std::vector<std::vector<double>> seconds(present.size());
    for (auto _ : state) {
        std::size_t ours = 0;
        for (std::size_t p = 0; p < present.size(); ++p) {
            auto start = std::chrono::steady_clock::now();
            if (!runTo(present[p].command, output)) {
                state.SkipWithError((present[p].name + " failed").c_str());
                return;
            }
            seconds[p].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            std::size_t size = pageTextSize(output, p == 0);
            ours = p == 0 ? size : ours;
            if (size == 0 || size > 2 * ours || 2 * size < ours) {
                state.SkipWithError((present[p].name + " did not show the page").c_str());
                return;
            }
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
    const PeerPage pages[] = {
        {"html", DocumentFormat::html},         {"html_no_tables", DocumentFormat::html, false},
        {"txt", DocumentFormat::plainText},     {"gmi", DocumentFormat::gemini},
        {"gopher", DocumentFormat::gopherMenu},
    };
    for (const PeerPage& page : pages) {
        std::string label = "peer/" + page.name + "/5MB";
        benchmark::RegisterBenchmark(label.c_str(), comparePrograms, page)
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
