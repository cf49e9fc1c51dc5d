// Tests of drawing grapheme clusters into their cells, read back from the
// software renderer: wide characters over two cells, combining marks over
// their base, nothing for default-ignorable code points, accented capitals
// whole on the first row, and the bitmap fonts' glyphs from Unifont.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/shell.h"
#include "text/bitmap_font.h"
#include "text/cell_drawing.h"
#include "text/font_fixtures.h"
#include "text/truetype_font.h"
#include "text/unifont.h"

namespace quillmoss {
namespace {

using test::CellCanvas;

// The columns of a drawing that hold ink, from the first to the last.
std::pair<int, int> inkColumns(const CellCanvas& canvas, int x0, int x1) {
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x) {
        if (canvas.inkedIn(x, 0, x + 1, cellHeight) > 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

TEST(Clusters, WideCharactersTakeTwoCellsEachWithoutOverlapping) {
    CellCanvas canvas(FontType::ttf, test::dejaVuSansMono, 16);
    ASSERT_TRUE(canvas.ok());
    const int cell = cellWidth;
    canvas.draw({U"\u4E2D", U"\u6587"}, 0, {2, 2});
    std::vector<int> together;
    for (int x = 0; x < 4 * cell; ++x) {
        for (int y = 0; y < cellHeight; ++y) {
            together.push_back(canvas.ink(x, y));
        }
    }
    EXPECT_EQ(canvas.inkedIn(4 * cell, 0, 320, 120), 0) << "nothing past the four cells";
    // Each ideograph alone: wider than one cell, in the middle of its two,
    // and the same pixels as drawn beside the other.
    auto [firstLeft, lastLeft] = inkColumns(canvas, 0, 2 * cell);
    auto [firstRight, lastRight] = inkColumns(canvas, 2 * cell, 4 * cell);
    EXPECT_GT(lastLeft - firstLeft + 1, cell);
    EXPECT_GT(lastRight - firstRight + 1, cell);
    EXPECT_NEAR(firstLeft, 2 * cell - 1 - lastLeft, 2) << "centred in its cells";
    canvas.draw({U"\u4E2D", U"  "}, 0, {2, 2});
    std::vector<int> alone;
    for (int x = 0; x < 4 * cell; ++x) {
        for (int y = 0; y < cellHeight; ++y) {
            alone.push_back(x < 2 * cell ? canvas.ink(x, y) : together[alone.size()]);
        }
    }
    EXPECT_EQ(alone, together) << "neither draws over the other's cells";

    // In one cell the same ideograph is clipped to it.
    canvas.draw({U"\u4E2D"});
    EXPECT_GT(canvas.inkedIn(0, 0, cell, cellHeight), 20);
    EXPECT_EQ(canvas.inkedIn(cell, 0, 320, 120), 0);
}

// e + U+0301 is one cell with the accent over the e, whether the font gives
// its marks no advance (DejaVu Sans) or a cell of their own (the monospaced
// fonts), or lacks the mark and takes it from another font.
TEST(Clusters, ACombiningMarkIsDrawnOverItsBaseInOneCell) {
    for (const std::string& font :
         {test::dejaVuSansMono, test::dejaVuSans, test::liberationMono, test::notoMono}) {
        SCOPED_TRACE(font);
        CellCanvas canvas(FontType::ttf, font, 16);
        ASSERT_TRUE(canvas.ok());
        const int cell = cellWidth;
        canvas.draw({U"e"}, 0);
        std::vector<int> e;
        for (int x = 0; x < 3 * cell; ++x) {
            for (int y = 0; y < cellHeight; ++y) {
                e.push_back(canvas.ink(x, y));
            }
        }
        const int eTop = [&] {
            for (int y = 0; y < cellHeight; ++y) {
                if (canvas.inkedIn(0, y, cell, y + 1) > 0) {
                    return y;
                }
            }
            return cellHeight;
        }();
        canvas.draw({U"e\u0301"}, 0);
        EXPECT_EQ(canvas.inkedIn(cell, 0, 320, 120), 0) << "no cell of its own";
        EXPECT_GT(canvas.inkedIn(0, 0, cell, eTop), 3) << "the accent above the e";
        std::size_t k = 0;
        for (int x = 0; x < 3 * cell; ++x) {
            for (int y = 0; y < cellHeight; ++y, ++k) {
                ASSERT_GE(canvas.ink(x, y), e[k]) << "the e stays whole at " << x << "," << y;
            }
        }
    }
}

TEST(Clusters, DefaultIgnorableCodePointsDrawNothingAndWhatNoFontHasIsReplaced) {
    CellCanvas canvas(FontType::ttf, test::dejaVuSansMono, 16);
    ASSERT_TRUE(canvas.ok());
    for (const std::u32string& invisible :
         {std::u32string(U"\u200B"), std::u32string(U"\U000E0041"), std::u32string(U"\u00AD"),
          std::u32string(U"\uFE0F"), std::u32string(U"\u2060")}) {
        canvas.draw({invisible});
        EXPECT_EQ(canvas.inkedIn(0, 0, 320, 120), 0) << std::uint32_t(invisible[0]);
    }
    // Joined to a letter, they leave it as it is.
    canvas.draw({U"a"});
    const int a = canvas.inkedIn(0, 0, 320, 120);
    canvas.draw({U"a\u200D\U000E0041\uFE0F"});
    EXPECT_EQ(canvas.inkedIn(0, 0, 320, 120), a);
    // The last code point of the last private-use plane is in no font.
    canvas.draw({U"\uFFFD"});
    const int replacement = canvas.inkedIn(0, 0, 320, 120);
    ASSERT_GT(replacement, 10);
    canvas.draw({U"\U0010FFFD"});
    EXPECT_EQ(canvas.inkedIn(0, 0, 320, 120), replacement);
}

// The coverage FreeType gives the glyph of c at the face's size and
// rendering, summed: its whole ink.
int wholeInk(const FontFace& face, char32_t c) {
    FT_Load_Char(face.face, FT_ULong(c), face.loadFlags | FT_LOAD_RENDER);
    const FT_Bitmap& bitmap = face.face->glyph->bitmap;
    int sum = 0;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x) {
            sum += bitmap.buffer[std::ptrdiff_t(y) * bitmap.pitch + x];
        }
    }
    return sum;
}

// Å, É and Ö drawn on the window's first row keep all their ink: the cell
// has room for the hinted accents, whatever the font and size.
TEST(Clusters, AccentedCapitalsOnTheFirstRowAreNotClipped) {
    for (const std::string& font : {test::dejaVuSansMono, test::liberationMono, test::notoMono}) {
        for (int size : {10, 14, 16, 24}) {
            SCOPED_TRACE(font + " at " + std::to_string(size));
            CellCanvas canvas(FontType::ttf, font, size);
            ASSERT_TRUE(canvas.ok());
            bool reachesTop = false;
            for (char32_t c : {U'Å', U'É', U'Ö'}) {
                canvas.draw({std::u32string(1, c)});
                int drawn = 0;
                for (int y = 0; y < cellHeight; ++y) {
                    for (int x = 0; x < cellWidth; ++x) {
                        drawn += canvas.ink(x, y);
                    }
                }
                FontFace& face = *pageFont->faces.front();
                setEmSize(face, pageFont->pixelHeight);
                const int whole = wholeInk(face, c);
                // Blending rounds each pixel by at most one step.
                EXPECT_NEAR(drawn, whole, cellWidth * cellHeight) << std::uint32_t(c);
                reachesTop = reachesTop || canvas.inkedIn(0, 0, cellWidth, 2) > 0;
            }
            EXPECT_TRUE(reachesTop) << "the tallest accent reaches the first rows";
        }
    }
}

// The bitmap fonts draw letters that compose whole, and what code page 437
// lacks from Unifont: 8 pixels wide in one cell, 16 wide over two.
TEST(Clusters, TheBitmapFontsDrawWhatTheyLackFromUnifont) {
    ASSERT_NE(unifont(), nullptr) << "xfonts-unifont";
    CellCanvas canvas(FontType::vga);
    ASSERT_TRUE(canvas.ok());
    auto pixelsOf = [&](const std::vector<std::u32string>& clusters, std::vector<int> cells = {}) {
        canvas.draw(clusters, 0, cells);
        std::vector<int> out;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                out.push_back(canvas.ink(x, y));
            }
        }
        return out;
    };
    EXPECT_EQ(pixelsOf({U"e\u0301"}), pixelsOf({U"\u00E9"})) << "é of code page 437";

    // Ж and 中 are Unifont's own pixels.
    for (char32_t c : {U'Ж', U'€', U'中'}) {
        UnifontGlyph glyph;
        ASSERT_TRUE(unifontGlyph(*unifont(), c, glyph));
        const int cells = glyph.width / 8;
        std::vector<int> drawn = pixelsOf({std::u32string(1, c)}, {cells});
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                bool ink = x < glyph.width && (glyph.rows[std::size_t(y)] & (0x8000 >> x)) != 0;
                ASSERT_EQ(drawn[std::size_t(y * 32 + x)], ink ? 255 : 0)
                    << std::uint32_t(c) << " at " << x << "," << y;
            }
        }
    }
    // A mark code page 437 has no letter for is drawn over the base from
    // Unifont.
    const std::vector<int> x = pixelsOf({U"x"});
    const std::vector<int> xAcute = pixelsOf({U"x\u0301"});
    EXPECT_NE(xAcute, x);
    EXPECT_EQ(canvas.inkedIn(8, 0, 320, 120), 0);
}

TEST(Clusters, At8x8UnifontGlyphsTakeEveryTwoRowsAsOne) {
    ASSERT_NE(unifont(), nullptr);
    CellCanvas canvas(FontType::cga);
    ASSERT_TRUE(canvas.ok());
    ASSERT_EQ(cellHeight, 8);
    canvas.draw({U"Ж"});
    UnifontGlyph glyph;
    ASSERT_TRUE(unifontGlyph(*unifont(), U'Ж', glyph));
    for (int y = 0; y < 8; ++y) {
        const std::uint16_t rows =
            glyph.rows[std::size_t(2 * y)] | glyph.rows[std::size_t(2 * y + 1)];
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(canvas.ink(x, y), (rows & (0x8000 >> x)) ? 255 : 0) << x << "," << y;
        }
    }
}

TEST(Clusters, WithoutUnifontTheBitmapFontsDrawHashAndSaySo) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadUnifont({}), nullptr);
    EXPECT_EQ(loadUnifont({FontLocation{"/nonexistent/unifont.pcf.gz", 0}}), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "GNU Unifont is not installed: characters outside code page 437 show as #\n"
              "GNU Unifont is not installed: characters outside code page 437 show as #\n");
    CellCanvas canvas(FontType::vga);
    ASSERT_TRUE(canvas.ok());
    canvas.font().unifontLooked = true;
    canvas.font().unifont = nullptr;
    canvas.draw({U"#"});
    std::vector<int> hash;
    for (int i = 0; i < 8 * 16; ++i) {
        hash.push_back(canvas.ink(i % 8, i / 8));
    }
    canvas.draw({U"Ж"});
    for (int i = 0; i < 8 * 16; ++i) {
        ASSERT_EQ(canvas.ink(i % 8, i / 8), hash[std::size_t(i)]);
    }
}

}  // namespace
}  // namespace quillmoss
