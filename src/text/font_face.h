#pragma once

// Font files opened with FreeType: where a file is named, the size limit and
// the open face.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quillmoss {

// A font file is never read past this size: real fonts are a few MiB, and
// large CJK collections stay well below it.
inline constexpr std::uint64_t maxFontFileBytes = 64u << 20;

// A font file and the face inside it (0 for a single font; a collection
// holds several).
struct FontLocation {
    std::string path;
    long faceIndex = 0;
};

// "path" or "path:index" naming an existing file; nothing when it names none.
std::optional<FontLocation> existingFontFile(const std::string& name);

// One face open in FreeType, with the file bytes it reads from: they stay in
// place while the face is open, so the face is never copied or moved.
struct FontFace {
    std::string path;  // the file it was read from
    std::string data;
    FT_Face face = nullptr;
    float scale = 0;       // pixels per font unit the face is set to, 0 before the first size
    float lineHeight = 0;  // the pixel height of a line at that scale

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();
};

// Reads and opens a face; null when the file is missing, larger than
// maxFontFileBytes (said on standard error, before anything is read) or not
// a font FreeType can read.
std::unique_ptr<FontFace> openFontFace(const FontLocation& location);

// The face's font units per line: ascent, descent and line gap together, or
// the em size for a face that declares no line.
int lineUnits(FT_Face face);

// Sets the face so that its line is pixelHeight pixels high.
void setLineHeight(FontFace& face, float pixelHeight);

}  // namespace quillmoss
