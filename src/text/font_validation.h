#pragma once

#include <stb/stb_truetype.h>

#include <cstddef>

namespace quillmoss {

// The rasteriser trusts every offset and count in a font file and is never
// told the file's length, so a file is checked before it is handed over.
//
// True when every read the rasteriser makes to open the file, map code points
// to glyphs, measure glyphs and read their metrics stays inside the file: the
// table directory, the tables it reads (cmap with the subtable it will use,
// head, hhea, hmtx, maxp, loca, glyf), and the position of every glyph. Only
// fonts with TrueType outlines are accepted; a collection, a font with
// PostScript outlines, an empty, truncated or random file is refused.
bool fontFileIsSafe(const unsigned char* data, std::size_t size);

// For a font that passed fontFileIsSafe: true when the outline of glyph, and
// of every glyph it is composed of, can be parsed within that glyph's own
// bytes. Checked before a glyph is rasterised.
bool glyphOutlineIsSafe(const stbtt_fontinfo& font, int glyph);

}  // namespace quillmoss
