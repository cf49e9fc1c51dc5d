// The font loader on any font file: a static atlas opening it, its cell, a
// batch of glyphs, a new size, a second batch, and a streaming atlas. Input:
// two bytes choosing the two pixel heights (pixelsFromByte), then the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/shell.h"
#include "doc/cell_limits.h"
#include "fuzz_input.h"
#include "software_renderer.h"
#include "support/fresh_state.h"
#include "text/streaming_font.h"
#include "text/truetype_font.h"

namespace quillmoss::fuzz {
namespace {

// ASCII, Latin-1 and a few code points from the far ends of the range.
std::u32string sampleText() {
    std::u32string text;
    for (char32_t c = 0; c < 0x100; ++c) {
        text.push_back(c);
    }
    for (char32_t c : {0x2014, 0x20AC, 0xFFFD, 0xFFFF, 0x1F600, 0x10FFFF, 0x110000, 0x1FFFFF}) {
        text.push_back(c);
    }
    return text;
}

// Fonts are named by their file.
const std::string& fontPath() {
    static const std::string path =
        "/tmp/quillmoss-fuzz-font-" + std::to_string(::getpid()) + ".ttf";
    return path;
}

void checkGlyphs(const FontAtlas& atlas) {
    for (const auto& [codePoint, glyph] : atlas.glyphMap) {
        FUZZ_CHECK(codePoint >= 0x20);
        FUZZ_CHECK(glyph->face == drawnBoxFace ||
                   (glyph->face >= 0 && std::size_t(glyph->face) < atlas.faces.size()));
        FUZZ_CHECK(glyph->width >= 0 && glyph->width <= glyphImageWidth);
        FUZZ_CHECK(glyph->height >= 0 && glyph->height <= glyphBufferSize);
    }
}

}  // namespace
}  // namespace quillmoss::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    using namespace quillmoss::fuzz;
    test::resetState();
    renderer = softwareRenderer();
    std::string_view input = asText(data, size);
    int firstHeight = pixelsFromByte(takeByte(input));
    int secondHeight = pixelsFromByte(takeByte(input));
    {
        std::ofstream file(fontPath(), std::ios::binary | std::ios::trunc);
        file.write(input.data(), std::streamsize(input.size()));
    }

    static const std::u32string text = sampleText();
    std::unique_ptr<FontAtlas> atlas = loadTrueTypeFont(fontPath(), firstHeight);
    if (!atlas) {
        std::remove(fontPath().c_str());
        return 0;
    }
    FUZZ_CHECK(usablePixelHeight(firstHeight));
    auto [width, height] = fontCellSize(*atlas);
    FUZZ_CHECK(width > 0 && width <= maxCellSize && height > 0 && height <= maxCellSize);
    FUZZ_CHECK(atlas->line.baselineRow >= 0 && atlas->line.baselineRow <= height);
    ensureGlyphs(*atlas, text.substr(0, 0x80));
    checkGlyphs(*atlas);
    setPixelHeight(*atlas, secondHeight);
    ensureGlyphsUtf8(*atlas, "\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80");
    ensureGlyphs(*atlas, text);
    checkGlyphs(*atlas);

    // Start-up makes the prompt's streaming font only beside a static one.
    std::unique_ptr<FontAtlas> streaming = createStreamingFont(fontPath(), firstHeight);
    beginStreaming(*streaming);
    FUZZ_CHECK(streaming->streaming);
    GlyphDraw draw;
    for (char32_t c : text) {
        lookupGlyph(*streaming, c, draw);
    }
    setPixelHeight(*streaming, secondHeight);
    lookupGlyph(*streaming, U'W', draw);
    checkGlyphs(*streaming);
    endStreaming(*streaming);
    std::remove(fontPath().c_str());
    return 0;
}
