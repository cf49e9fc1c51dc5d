// Tests of the checks that keep broken font files from the rasteriser.

#include "text/font_validation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "app/fonts.h"
#include "text/font_file.h"
#include "text/font_fixtures.h"
#include "text/truetype_font.h"

namespace quillmoss {
namespace {

using test::get16;
using test::get32;
using test::put16;
using test::put32;
using test::tableOffset;
using test::tableRecord;
using Bytes = std::vector<unsigned char>;

bool safe(const Bytes& bytes) {
    return fontFileIsSafe(bytes.data(), bytes.size());
}

// Where a glyph's bytes start in the file (the font uses long loca entries).
std::size_t glyphStart(const Bytes& font, int glyph) {
    return tableOffset(font, "glyf") + get32(font, tableOffset(font, "loca") + 4 * glyph);
}

int glyphOf(const Bytes& font, char32_t c) {
    stbtt_fontinfo info;
    EXPECT_TRUE(openFontData(font, info));
    return stbtt_FindGlyphIndex(&info, int(c));
}

// The cmap record the rasteriser picks in DejaVu Sans Mono is the last one
// (3, 10), a format 12 subtable; (3, 1) holds a format 4 one.
std::size_t cmapRecord(const Bytes& font, int index) {
    return tableOffset(font, "cmap") + 4 + 8 * std::size_t(index);
}

// Makes the format 4 subtable the one in use, and returns its offset.
std::size_t useSegmentMapping(Bytes& font) {
    put16(font, cmapRecord(font, 1), 9);      // (0, 4) becomes an unknown platform
    put16(font, cmapRecord(font, 4) + 2, 2);  // (3, 10) becomes an unknown encoding
    return tableOffset(font, "cmap") + get32(font, cmapRecord(font, 3) + 4);
}

class FontValidation : public testing::Test {
  protected:
    Bytes font = test::readBytes(test::dejaVuSansMono);
};

TEST_F(FontValidation, RealFontsAndEveryGlyphOfThemPass) {
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator("/usr/share/fonts/truetype/dejavu")) {
        Bytes bytes = test::readBytes(entry.path());
        stbtt_fontinfo info;
        ASSERT_TRUE(openFontData(bytes, info)) << entry.path();
        for (int g = 0; g < info.numGlyphs; ++g) {
            ASSERT_TRUE(glyphOutlineIsSafe(info, g)) << entry.path() << " glyph " << g;
        }
        ++checked;
    }
    EXPECT_GT(checked, 1);

    Bytes segmentMapped = font;
    useSegmentMapping(segmentMapped);
    EXPECT_TRUE(safe(segmentMapped));
    EXPECT_EQ(glyphOf(segmentMapped, U'A'), glyphOf(font, U'A'));
}

TEST_F(FontValidation, EmptyTruncatedAndRandomFilesAreRefused) {
    EXPECT_FALSE(fontFileIsSafe(nullptr, 0));
    EXPECT_FALSE(safe({}));
    for (std::size_t size :
         {std::size_t(1), std::size_t(4), std::size_t(11), std::size_t(12),
          std::size_t(12 + 16 * 18 - 1), std::size_t(299), font.size() / 2, std::size_t(300000)}) {
        EXPECT_FALSE(safe(Bytes(font.begin(), font.begin() + std::ptrdiff_t(size)))) << size;
    }
    std::mt19937 random(7);
    for (std::size_t size : {16, 100, 1000, 65536}) {
        Bytes noise(size);
        for (int round = 0; round < 20; ++round) {
            for (unsigned char& b : noise) {
                b = (unsigned char)random();
            }
            EXPECT_FALSE(safe(noise)) << size;
            put32(noise, 0, 0x00010000);  // noise behind a valid version
            EXPECT_FALSE(safe(noise)) << size;
        }
    }
}

TEST_F(FontValidation, HostileTablesAreRefused) {
    const std::size_t cmap = tableOffset(font, "cmap");
    const std::size_t format12 = cmap + get32(font, cmapRecord(font, 4) + 4);
    const std::size_t hhea = tableOffset(font, "hhea");
    struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"collection", [](Bytes& f) { put32(f, 0, 0x74746366); }},
        {"PostScript outlines", [](Bytes& f) { put32(f, 0, 0x4F54544F); }},
        {"no tables", [](Bytes& f) { put16(f, 4, 0); }},
        {"directory past the end", [](Bytes& f) { put16(f, 4, 0xFFFF); }},
        {"table past the end",
         [](Bytes& f) { put32(f, tableRecord(f, "name") + 8, std::uint32_t(f.size())); }},
        {"offset and length wrap around",
         [](Bytes& f) {
             put32(f, tableRecord(f, "post") + 8, 0xFFFFFFF0);
             put32(f, tableRecord(f, "post") + 12, 0x20);
         }},
        {"no cmap", [](Bytes& f) { f[tableRecord(f, "cmap") + 3] = 'q'; }},
        {"no loca", [](Bytes& f) { f[tableRecord(f, "loca") + 3] = 'q'; }},
        {"no maxp", [](Bytes& f) { f[tableRecord(f, "maxp") + 3] = 'q'; }},
        {"short head", [](Bytes& f) { put32(f, tableRecord(f, "head") + 12, 50); }},
        {"short hhea", [](Bytes& f) { put32(f, tableRecord(f, "hhea") + 12, 34); }},
        {"unknown loca format", [](Bytes& f) { put16(f, tableOffset(f, "head") + 50, 2); }},
        {"no glyphs", [](Bytes& f) { put16(f, tableOffset(f, "maxp") + 4, 0); }},
        {"more glyphs than loca and hmtx hold",
         [](Bytes& f) { put16(f, tableOffset(f, "maxp") + 4, 0xFFFF); }},
        {"no long metrics", [=](Bytes& f) { put16(f, hhea + 34, 0); }},
        {"short hmtx", [](Bytes& f) { put32(f, tableRecord(f, "hmtx") + 12, 6760); }},
        {"no line height",
         [=](Bytes& f) {
             put16(f, hhea + 4, 0);
             put16(f, hhea + 6, 0);
         }},
        {"lines shorter than the smallest em",
         [=](Bytes& f) {
             put16(f, hhea + 4, 15);
             put16(f, hhea + 6, 0);
             put16(f, hhea + 8, 0);
         }},
        {"glyph past glyf",
         [](Bytes& f) { put32(f, tableOffset(f, "loca") + 4 * 36, 0x00FFFFFF); }},
        {"glyph header past glyf",
         [](Bytes& f) {
             std::size_t loca = tableOffset(f, "loca");
             std::size_t last = get16(f, tableOffset(f, "maxp") + 4) - 1;
             std::uint32_t end = get32(f, tableRecord(f, "glyf") + 12);
             put32(f, loca + 4 * last, end - 4);
         }},
        {"cmap records past cmap", [=](Bytes& f) { put16(f, cmap + 2, 0x7FFF); }},
        {"subtable past cmap", [=](Bytes& f) { put32(f, cmapRecord(f, 4) + 4, 0xFFFFFF00); }},
        {"no Unicode subtable",
         [=](Bytes& f) {
             for (int i = 0; i < 5; ++i) {
                 put16(f, cmapRecord(f, i), 7);
             }
         }},
        {"unsupported subtable format", [=](Bytes& f) { put16(f, format12, 2); }},
        {"groups past cmap", [=](Bytes& f) { put32(f, format12 + 12, 0x0FFFFFFF); }},
        {"segments past cmap", [](Bytes& f) { put16(f, useSegmentMapping(f) + 6, 0xFFFE); }},
        {"search stride past the segments",
         [](Bytes& f) {
             std::size_t sub = useSegmentMapping(f);
             put16(f, sub + 12, get16(f, sub + 6));
         }},
        {"search range past the segments",
         [](Bytes& f) {
             std::size_t sub = useSegmentMapping(f);
             put16(f, sub + 8, 2 * get16(f, sub + 8));
         }},
        {"glyph ids past cmap",
         [](Bytes& f) {
             std::size_t sub = useSegmentMapping(f);
             std::size_t segCount = get16(f, sub + 6) / 2;
             put16(f, sub + 16 + 6 * segCount, 0xFFF0);  // the first segment's id range offset
         }},
    };
    ASSERT_TRUE(safe(font));
    for (const auto& c : cases) {
        Bytes damaged = font;
        c.damage(damaged);
        EXPECT_FALSE(safe(damaged)) << c.what;
        stbtt_fontinfo info;
        EXPECT_FALSE(openFontData(damaged, info)) << c.what;
        test::TempFile file(damaged);
        EXPECT_EQ(loadTrueTypeFont(file.path(), 16), nullptr) << c.what;
    }
    EXPECT_TRUE(fonts.empty());
}

TEST_F(FontValidation, HostileOutlinesAreRefusedGlyphByGlyph) {
    const int simple = glyphOf(font, 0x00C5);     // A with ring above: three contours
    const int composite = glyphOf(font, 0x212B);  // the Angstrom sign: that A as a component
    const std::size_t a = glyphStart(font, simple);
    const std::size_t sign = glyphStart(font, composite);
    ASSERT_EQ(get16(font, a), 3u);
    ASSERT_EQ(get16(font, sign), 0xFFFFu) << "expected a composite glyph";
    ASSERT_EQ(get16(font, sign + 12), std::uint32_t(simple));
    struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"more contours than bytes", [=](Bytes& f) { put16(f, a, 0x7FFF); }},
        {"contours out of order", [=](Bytes& f) { put16(f, a + 12, 5); }},
        {"points past the glyph", [=](Bytes& f) { put16(f, a + 14, 0xFFF0); }},
        {"instructions past the glyph", [=](Bytes& f) { put16(f, a + 16, 0xFFFF); }},
        {"component refers to itself",
         [=](Bytes& f) { put16(f, sign + 12, std::uint32_t(composite)); }},
        {"component placed by matching points", [=](Bytes& f) { put16(f, sign + 10, 0); }},
    };
    for (const auto& c : cases) {
        Bytes damaged = font;
        c.damage(damaged);
        stbtt_fontinfo info;
        ASSERT_TRUE(openFontData(damaged, info)) << c.what << ": only the glyph is broken";
        EXPECT_FALSE(glyphOutlineIsSafe(info, composite)) << c.what;
        EXPECT_TRUE(glyphOutlineIsSafe(info, glyphOf(font, U'x'))) << c.what;

        // A batch measures the broken glyphs but never hands their outlines
        // to the rasteriser.
        test::TempFile file(damaged);
        std::unique_ptr<FontAtlas> atlas = loadTrueTypeFont(file.path(), 40);
        ASSERT_NE(atlas, nullptr);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ensureGlyphs(*atlas, U"\u00C5\u212Bx"));
        testing::internal::GetCapturedStdout();
    }
}

TEST_F(FontValidation, ReadingNeedsARegularFile) {
    EXPECT_FALSE(readWholeFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(readWholeFile("/usr/share/fonts"));
    std::string fifo = testing::TempDir() + "quillmoss-font-fifo";
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(readWholeFile(fifo)) << "and does not wait for a writer";
    std::remove(fifo.c_str());
    test::TempFile empty(Bytes{});
    ASSERT_TRUE(readWholeFile(empty.path()));
    EXPECT_TRUE(readWholeFile(empty.path())->empty());
    EXPECT_EQ(readWholeFile(test::dejaVuSansMono), font);
}

}  // namespace
}  // namespace quillmoss
