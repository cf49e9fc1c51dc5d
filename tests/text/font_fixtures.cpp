// Font files for the font tests: real ones, broken copies and temporary files.

#include "text/font_fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "support/scratch_directory.h"

namespace quillmoss::test {

std::vector<unsigned char> readBytes(const std::string& path) {
    std::string bytes = fileContent(path);
    return {bytes.begin(), bytes.end()};
}

bool setTableField(std::vector<unsigned char>& font, const char* table, std::size_t offset,
                   int value) {
    // The table directory: the number of tables at 4, then records of 16
    // bytes from 12, each a tag and, at 8, the table's offset. Big-endian.
    auto at = [&](std::size_t p, int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v = (v << 8) | font[p + std::size_t(i)];
        }
        return v;
    };
    if (font.size() < 12) {
        return false;
    }
    const std::size_t tables = at(4, 2);
    for (std::size_t t = 0; t < tables && 12 + 16 * (t + 1) <= font.size(); ++t) {
        const std::size_t record = 12 + 16 * t;
        if (std::memcmp(&font[record], table, 4) == 0) {
            const std::size_t field = at(record + 8, 4) + offset;
            if (field + 2 > font.size()) {
                return false;
            }
            font[field] = static_cast<unsigned char>((value >> 8) & 0xFF);
            font[field + 1] = static_cast<unsigned char>(value & 0xFF);
            return true;
        }
    }
    return false;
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
