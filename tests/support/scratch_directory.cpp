#include "support/scratch_directory.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

namespace quillmoss::test {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "quillmoss-scratch-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) {
        path_ = made;
    }
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code error;
    if (!path_.empty()) {
        fs::remove_all(path_, error);
    }
}

std::set<std::string> entryNames(const fs::path& directory) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        names.insert(it->path().filename().string());
    }
    return names;
}

std::string fileContent(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quillmoss::test
