#pragma once

// Streaming TrueType atlases, which rasterise glyphs one by one as the prompt
// needs them.

#include <cstdint>
#include <memory>
#include <string>

#include "text/font_atlas.h"

namespace quillmoss {

// The streaming strip: glyph images side by side along its top edge.
inline constexpr int streamingStripWidth = 2048;

// A new streaming atlas for a face of a font file, the prompt font. Nothing
// is read until streaming begins.
std::unique_ptr<FontAtlas> createStreamingFont(const FontLocation& location, int pixelHeight);
// The same for a font file named "path" or "path:index"; a name that names
// no file is taken as the path of face 0.
std::unique_ptr<FontAtlas> createStreamingFont(const std::string& name, int pixelHeight);

// Opens the font file and makes the empty strip, for a streaming
// atlas that is not streaming yet. When the file is no longer a usable font
// the atlas stays idle and draws nothing.
void beginStreaming(FontAtlas& atlas);

// Drops every streamed glyph, the strip and the open faces.
void endStreaming(FontAtlas& atlas);

// Rasterises the code point's glyph (from a fallback font when the font
// lacks it) into the strip if the atlas is streaming and lacks it. A full strip takes no more
// glyphs until streaming restarts.
void addStreamingGlyph(FontAtlas& atlas, std::uint32_t codePoint);

}  // namespace quillmoss
