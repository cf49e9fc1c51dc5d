#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmoss::test {

// Debian's fonts-dejavu-core: a real font with TrueType outlines.
inline const std::string dejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline const std::string dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// fonts-liberation and fonts-noto-mono: two more monospaced fonts.
inline const std::string liberationMono =
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
inline const std::string notoMono = "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf";
// fonts-urw-base35: an OpenType font with CFF outlines.
inline const std::string nimbusMonoOtf =
    "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf";
// fonts-wqy-microhei: a small CJK collection of two faces.
inline const std::string wqyCollection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::vector<unsigned char> readBytes(const std::string& path);

// Sets the 16-bit field at `offset` of a table of the font ("head",
// "hhea"), such as the units per em at 18 of head; false when the font has
// no such table.
bool setTableField(std::vector<unsigned char>& font, const char* table, std::size_t offset,
                   int value);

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
