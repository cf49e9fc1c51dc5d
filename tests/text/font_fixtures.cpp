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

std::uint32_t get16(const std::vector<unsigned char>& bytes, std::size_t at) {
    return std::uint32_t(bytes.at(at)) << 8 | bytes.at(at + 1);
}

std::uint32_t get32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return get16(bytes, at) << 16 | get16(bytes, at + 2);
}

void put16(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    bytes.at(at) = (unsigned char)(value >> 8);
    bytes.at(at + 1) = (unsigned char)value;
}

void put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value >> 16);
    put16(bytes, at + 2, value & 0xFFFF);
}

std::size_t tableRecord(const std::vector<unsigned char>& bytes, const char* tag) {
    for (std::size_t i = 0; i < get16(bytes, 4); ++i) {
        std::size_t record = 12 + 16 * i;
        if (std::memcmp(bytes.data() + record, tag, 4) == 0) {
            return record;
        }
    }
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

std::size_t tableOffset(const std::vector<unsigned char>& bytes, const char* tag) {
    return get32(bytes, tableRecord(bytes, tag) + 8);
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
