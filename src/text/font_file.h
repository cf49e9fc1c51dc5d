#pragma once

// Font files: reading them whole and opening them for the rasteriser.

#include <stb/stb_truetype.h>

#include <optional>
#include <string>
#include <vector>

namespace quillmoss {

// The whole of a regular file, or nothing when it cannot be opened or read.
std::optional<std::vector<unsigned char>> readWholeFile(const std::string& path);

// Opens the first font of data into font, which then points into data. False,
// leaving font zeroed, when the bytes are not a font that can be read safely.
bool openFontData(const std::vector<unsigned char>& data, stbtt_fontinfo& font);

// A font file read from disk and opened; what a glyph batch works on. The
// font info points into data, so the value is neither copied nor moved.
struct OpenFont {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};

    OpenFont() = default;
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;
};

// Reads and opens the font file at path; false when it is missing, unreadable
// or not a usable font.
bool openFontFile(const std::string& path, OpenFont& font);

}  // namespace quillmoss
