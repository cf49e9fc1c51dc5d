// Recording fake programs on PATH, for tests of what the browser starts.

#include "support/fake_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/scratch_directory.h"

namespace quillmoss::test {

namespace fs = std::filesystem;

namespace {

// Records "pid NUL arg NUL arg NUL ..." atomically (written, then renamed),
// so that a reader never sees half a record.
constexpr const char* fakeScript = R"(#!/bin/sh
dir=$(dirname "$0")
name=$(basename "$0")
printf '%s\0' "$$" "$@" > "$dir/$name.start.tmp"
mv "$dir/$name.start.tmp" "$dir/$name.start"
i=0
while [ ! -e "$dir/release" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done
if [ -e "$dir/release" ]; then echo released; else echo "timed out"; fi > "$dir/$name.end.tmp"
mv "$dir/$name.end.tmp" "$dir/$name.end"
)";

template <typename Check>
bool waitFor(std::chrono::seconds limit, Check check) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!check()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

FakePrograms::FakePrograms() {
    std::string pattern = (fs::temp_directory_path() / "quillmoss-fakes-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) {
        directory_ = made;
    }
    addProgram("xdg-open");
    if (const char* path = std::getenv("PATH")) {
        hadPath_ = true;
        savedPath_ = path;
    }
    std::string path = directory_.string() + (hadPath_ ? ":" + savedPath_ : "");
    ::setenv("PATH", path.c_str(), 1);
}

FakePrograms::~FakePrograms() {
    release();
    if (hadPath_) {
        ::setenv("PATH", savedPath_.c_str(), 1);
    } else {
        ::unsetenv("PATH");
    }
    // Fakes still running end within a moment of the release; give them
    // that before their directory goes.
    waitFor(std::chrono::seconds(2), [&] {
        for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) {
            if (entry.path().extension() == ".start") {
                fs::path end = entry.path();
                end.replace_extension(".end");
                if (!fs::exists(end)) {
                    return false;
                }
            }
        }
        return true;
    });
    std::error_code error;
    fs::remove_all(directory_, error);
}

std::string FakePrograms::addProgram(const std::string& name) {
    fs::path path = directory_ / name;
    std::ofstream(path, std::ios::binary) << fakeScript;
    ::chmod(path.c_str(), 0755);
    return path.string();
}

std::optional<ProgramRun> FakePrograms::started(const std::string& name) const {
    fs::path record = directory_ / (name + ".start");
    if (!fs::exists(record)) {
        return std::nullopt;
    }
    std::string bytes = fileContent(record);
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        fields.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    if (fields.empty()) {
        return std::nullopt;
    }
    ProgramRun run;
    run.pid = pid_t(std::stol(fields[0]));
    run.arguments.assign(fields.begin() + 1, fields.end());
    return run;
}

std::optional<ProgramRun> FakePrograms::waitForStart(const std::string& name) const {
    std::optional<ProgramRun> run;
    waitFor(std::chrono::seconds(10), [&] { return (run = started(name)).has_value(); });
    return run;
}

std::string FakePrograms::waitForEnd(const std::string& name) const {
    fs::path record = directory_ / (name + ".end");
    if (!waitFor(std::chrono::seconds(15), [&] { return fs::exists(record); })) {
        return "still running";
    }
    std::string text = fileContent(record);
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

void FakePrograms::release() const {
    std::ofstream(directory_ / "release") << "go\n";
}

bool waitUntilReaped(pid_t pid) {
    fs::path entry = "/proc/" + std::to_string(pid);
    return waitFor(std::chrono::seconds(10), [&] { return !fs::exists(entry); });
}

}  // namespace quillmoss::test
