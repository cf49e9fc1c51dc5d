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

// How a face's glyphs are drawn, as fontconfig's settings for the font say:
// grid-fitted to a degree (light hinting fits the height only), and with
// grey edges or without.
enum class HintStyle { none, slight, medium, full };
struct GlyphRendering {
    bool hinting = true;
    HintStyle hintStyle = HintStyle::slight;
    bool antialias = true;
    bool autohint = false;  // FreeType's own hinter instead of the font's instructions
};

// One face open in FreeType, with the file bytes it reads from: they stay in
// place while the face is open, so the face is never copied or moved.
struct FontFace {
    std::string path;  // the file it was read from
    std::string data;
    FT_Face face = nullptr;
    float emSize = 0;      // pixels per em the face is set to, 0 before the first size
    float lineHeight = 0;  // the pixel height of its line at that size
    // FT_Load_Glyph's flags for the face's rendering, and whether its
    // coverage is only ink or none.
    FT_Int32 loadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
    bool monochrome = false;

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();
};

// Reads and opens a face; null when the file is missing, larger than
// maxFontFileBytes (said on standard error, before anything is read) or not
// a font FreeType can read.
std::unique_ptr<FontFace> openFontFace(const FontLocation& location);

// Reads and opens a face to draw at a fixed pixel height: its bitmap strike
// of that height, or its outline set to that em size. A gzip-compressed file
// (X11's .pcf.gz) is unpacked in memory first, so that glyphs are read in
// any order at no cost. Null when the file is missing, larger than
// maxFontFileBytes packed or unpacked, or no such face.
std::unique_ptr<FontFace> openPixelFace(const FontLocation& location, int pixelHeight);

// The face's font units per line: ascent, descent and line gap together, or
// the em size for a face that declares no line.
int lineUnits(FT_Face face);

// Sets the face to an em of `pixels` pixels, as every program sizes text.
void setEmSize(FontFace& face, float pixels);

// Makes the face draw its glyphs as `rendering` says.
void setRendering(FontFace& face, const GlyphRendering& rendering);

}  // namespace quillmoss
