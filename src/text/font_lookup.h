#pragma once

// Installed fonts through fontconfig: a font by its name, and the fonts that
// stand in for code points a font lacks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/font_face.h"

namespace quillmoss {

// The installed font a fontconfig pattern ("DejaVu Sans Mono",
// "Nimbus Mono PS:bold") names. Nothing when no font is installed under the
// family the pattern asks for: fontconfig would otherwise answer with some
// other font. A generic family (monospace, sans-serif, serif) takes its first
// match.
std::optional<FontLocation> findInstalledFont(const std::string& pattern);

// Fonts ordered as fontconfig prefers them for standing in for one font,
// made once when the font first lacks a code point.
struct FallbackFonts;
struct FallbackFontsDeleter {
    void operator()(FallbackFonts* fonts) const;
};
using FallbackList = std::unique_ptr<FallbackFonts, FallbackFontsDeleter>;

// The fallback fonts for the family of face; null when fontconfig has none.
FallbackList sortFallbackFonts(FT_Face face);

// The first font of the list at or after position start whose character set
// holds the code point (-1 for none). Colour fonts and fonts of bitmap
// strikes only are passed over: the atlas draws coverage.
int nextFallbackWith(const FallbackFonts& fonts, int start, std::uint32_t codePoint);
FontLocation fallbackLocation(const FallbackFonts& fonts, int position);

// The installed faces of GNU Unifont, in the order the bitmap fonts take
// their glyphs from: the family "Unifont" (the Basic Multilingual Plane),
// then "Unifont Upper" (the planes above it), each in a bitmap form when
// fontconfig has one, else its outline. Empty when none is installed.
std::vector<FontLocation> findUnifontFaces();

// How fontconfig's configuration says the face is drawn (its hinting,
// hint style, antialiasing and autohinter for the font it matches): light
// hinting with grey edges where it says nothing.
GlyphRendering renderingFor(const FontFace& face);

}  // namespace quillmoss
