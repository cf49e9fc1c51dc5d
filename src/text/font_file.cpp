#include "text/font_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "text/font_validation.h"

namespace quillmoss {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<std::vector<unsigned char>> readWholeFile(const std::string& path) {
    // A directory would open but has no size; a pipe would block the opening.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> data;
    try {
        data.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size()) {
        return std::nullopt;
    }
    return data;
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
