// Reading font files from disk and opening them for the rasteriser.

#include "text/font_file.h"

#include <limits>

#include "net/local_file.h"
#include "text/font_validation.h"

namespace quillmoss {

std::optional<std::vector<unsigned char>> readWholeFile(const std::string& path) {
    // No limit of its own: one below the largest size, which is the most the
    // reader takes.
    std::optional<std::string> bytes =
        readLocalFile(path, std::numeric_limits<std::size_t>::max() - 1);
    if (!bytes) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(bytes->begin(), bytes->end());
}

bool openFontData(const std::vector<unsigned char>& data, stbtt_fontinfo& font) {
    font = stbtt_fontinfo{};
    if (!fontFileIsSafe(data.data(), data.size())) {
        return false;
    }
    // The parser only reads the bytes; its interface just is not const.
    if (!stbtt_InitFont(&font, const_cast<unsigned char*>(data.data()), 0)) {
        font = stbtt_fontinfo{};
        return false;
    }
    return true;
}

bool openFontFile(const std::string& path, OpenFont& font) {
    std::optional<std::vector<unsigned char>> data = readWholeFile(path);
    if (!data) {
        return false;
    }
    font.data = std::move(*data);
    return openFontData(font.data, font.info);
}

}  // namespace quillmoss
