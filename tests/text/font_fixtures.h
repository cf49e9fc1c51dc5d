#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmoss::test {

// Debian's fonts-dejavu-core: a real font with TrueType outlines.
inline const std::string dejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::vector<unsigned char> readBytes(const std::string& path);

// Big-endian fields of a font file, for building broken copies.
std::uint32_t get16(const std::vector<unsigned char>& bytes, std::size_t at);
std::uint32_t get32(const std::vector<unsigned char>& bytes, std::size_t at);
void put16(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value);
void put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value);

// The position of the table record with the tag in the directory; the
// table's offset and length follow at +8 and +12.
std::size_t tableRecord(const std::vector<unsigned char>& bytes, const char* tag);
std::size_t tableOffset(const std::vector<unsigned char>& bytes, const char* tag);

// A file in the test's temporary directory, removed again at the end.
class TempFile {
  public:
    explicit TempFile(const std::vector<unsigned char>& bytes);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::vector<unsigned char>& bytes) const;

  private:
    std::string path_;
};

}  // namespace quillmoss::test
