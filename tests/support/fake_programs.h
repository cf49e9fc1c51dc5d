#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillmoss::test {

// What a fake program recorded about its run.
struct ProgramRun {
    pid_t pid = 0;
    std::vector<std::string> arguments;  // without argv[0]
};

// A temporary directory put first on PATH for the fixture's lifetime, with a
// recording fake xdg-open in it. A fake records its pid and arguments when
// it starts, then stays running until release() (or ten seconds), and
// records how it ended: "released" or "timed out". Nothing real is opened.
class FakePrograms {
  public:
    FakePrograms();
    ~FakePrograms();
    FakePrograms(const FakePrograms&) = delete;
    FakePrograms& operator=(const FakePrograms&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    // Writes another recording fake and returns its path.
    std::string addProgram(const std::string& name);
    // The start record of the named fake, waiting up to ten seconds for it.
    std::optional<ProgramRun> waitForStart(const std::string& name) const;
    // The start record if there already is one.
    std::optional<ProgramRun> started(const std::string& name) const;
    // How the named fake ended, waiting up to fifteen seconds for it.
    std::string waitForEnd(const std::string& name) const;
    // Lets every fake finish.
    void release() const;

  private:
    std::filesystem::path directory_;
    std::string savedPath_;
    bool hadPath_ = false;
};

// Waits up to ten seconds for a process to be gone altogether, reaped by its
// parent. A zombie still counts as there.
bool waitUntilReaped(pid_t pid);

}  // namespace quillmoss::test
