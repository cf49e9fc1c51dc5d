#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace quillmoss::test {

// A new, empty directory under the system's temporary directory, removed
// with everything in it when the object goes.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    // path() / name as a string.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The names in a directory; empty when it does not exist.
std::set<std::string> entryNames(const std::filesystem::path& directory);

// The whole content of a file; empty when it cannot be read.
std::string fileContent(const std::filesystem::path& path);

}  // namespace quillmoss::test
