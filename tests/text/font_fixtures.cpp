// Font files for the font tests: real ones, broken copies and temporary files.

#include "text/font_fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "support/scratch_directory.h"

namespace quillmoss::test {

std::vector<unsigned char> readBytes(const std::string& path) {
    std::string bytes = fileContent(path);
    return {bytes.begin(), bytes.end()};
}

TempFile::TempFile(const std::vector<unsigned char>& bytes) {
    static std::atomic<int> counter{0};
    path_ = testing::TempDir() + "quillmoss-font-" + std::to_string(getpid()) + "-" +
            std::to_string(counter++) + ".ttf";
    write(bytes);
}

TempFile::~TempFile() {
    std::remove(path_.c_str());
}

void TempFile::write(const std::vector<unsigned char>& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace quillmoss::test
