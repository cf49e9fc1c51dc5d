#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmoss::test {

// Debian's fonts-dejavu-core: a real font with TrueType outlines.
inline const std::string dejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline const std::string dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// fonts-urw-base35: an OpenType font with CFF outlines.
inline const std::string nimbusMonoOtf =
    "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf";
// fonts-wqy-microhei: a small CJK collection of two faces.
inline const std::string wqyCollection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A fuzz input of the TrueType target: two bytes of pixel heights, then a
// copy of DejaVu Sans Mono whose line is two font units high, so that every
// glyph scales to thousands of pixels.
inline const std::string slowOutlineInput =
    std::string(QUILLMOSS_FUZZ_CORPUS) + "/truetype/slow-outline";

std::vector<unsigned char> readBytes(const std::string& path);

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
