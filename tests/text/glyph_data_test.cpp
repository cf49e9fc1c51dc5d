#include "text/glyph_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "text/glyph_sources.h"

namespace quillmoss {
namespace {

// A PSF1 console font: its glyph bitmaps and the code points its Unicode
// table gives each glyph. rows is 0 when the file cannot be read.
struct ConsoleFont {
    int rows = 0;
    std::vector<std::vector<unsigned char>> glyphs;
    std::vector<std::vector<char32_t>> codePoints;
};

std::string fontPath(const std::string& name) {
    return std::string(QUILLMOSS_CONSOLEFONTS) + "/" + name + ".psf.gz";
}

std::vector<unsigned char> gunzip(const std::string& path) {
    std::vector<unsigned char> data;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        return data;
    }
    unsigned char buffer[16384];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
        data.insert(data.end(), buffer, buffer + n);
    }
    gzclose(file);
    return data;
}

ConsoleFont parsePsf1(const std::vector<unsigned char>& data) {
    ConsoleFont font;
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04 || !(data[2] & 2)) {
        return font;
    }
    const std::size_t count = data[2] & 1 ? 512 : 256;
    const std::size_t rows = data[3];
    std::size_t pos = 4 + count * rows;
    if (data.size() < pos) {
        return font;
    }
    for (std::size_t i = 0; i < count; ++i) {
        font.glyphs.emplace_back(data.begin() + 4 + i * rows, data.begin() + 4 + (i + 1) * rows);
    }
    font.codePoints.resize(count);
    std::size_t index = 0;
    bool inSequence = false;
    for (; index < count && pos + 2 <= data.size(); pos += 2) {
        const unsigned value = data[pos] | data[pos + 1] << 8;
        if (value == 0xFFFF) {
            ++index;
            inSequence = false;
        } else if (value == 0xFFFE) {
            inSequence = true;
        } else if (!inSequence) {
            font.codePoints[index].push_back(value);
        }
    }
    if (index == count) {
        font.rows = int(rows);
    }
    return font;
}

const ConsoleFont& consoleFont(const std::string& name) {
    static std::map<std::string, ConsoleFont> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        it = loaded.emplace(name, parsePsf1(gunzip(fontPath(name)))).first;
    }
    return it->second;
}

struct BuiltInFont {
    const char* name;
    int rows;
    const unsigned char* data;
    const GlyphSource* sources;
};

const BuiltInFont builtInFonts[] = {
    {"8x8", 8, glyphData8x8, glyphSources8x8},
    {"8x16", 16, glyphData8x16, glyphSources8x16},
};

std::vector<unsigned char> bitmapOf(const BuiltInFont& font, int byte) {
    return {font.data + byte * font.rows, font.data + (byte + 1) * font.rows};
}

int byteOf(char32_t codePoint) {
    return int(std::find(std::begin(cp437CodePoints), std::end(cp437CodePoints), codePoint) -
               std::begin(cp437CodePoints));
}

// The code point a console font is asked for a code page 437 character: its
// own, but the pointers only exist under the black triangles' code points.
char32_t lookedUpAs(char32_t codePoint) {
    if (codePoint == 0x25BA) {
        return 0x25B6;
    }
    if (codePoint == 0x25C4) {
        return 0x25C0;
    }
    return codePoint;
}

bool isBlank(int byte) {
    return byte == 0x00 || byte == 0x20 || byte == 0xFF;
}

int rowsWithInk(const std::vector<unsigned char>& bitmap) {
    return int(std::count_if(bitmap.begin(), bitmap.end(), [](unsigned char b) { return b; }));
}

int columnsWithInk(const std::vector<unsigned char>& bitmap) {
    unsigned char any = 0;
    for (unsigned char b : bitmap) {
        any |= b;
    }
    return std::popcount(any);
}

TEST(GlyphData, EveryGlyphIsItsSourceFontsGlyph) {
    for (const BuiltInFont& builtIn : builtInFonts) {
        for (int byte = 0; byte < 256; ++byte) {
            const GlyphSource& source = builtIn.sources[byte];
            SCOPED_TRACE(std::string(builtIn.name) + " byte " + std::to_string(byte));
            if (!source.font) {
                continue;
            }
            const ConsoleFont& font = consoleFont(source.font);
            ASSERT_EQ(font.rows, builtIn.rows)
                << "cannot read " << fontPath(source.font)
                << " as a PSF1 font of that height; tools/install-deps installs "
                   "console-setup-linux";
            EXPECT_EQ(source.codePoint, lookedUpAs(cp437CodePoints[byte]));
            ASSERT_GE(source.glyph, 0);
            ASSERT_LT(std::size_t(source.glyph), font.glyphs.size());
            const auto& mapped = font.codePoints[source.glyph];
            EXPECT_NE(std::find(mapped.begin(), mapped.end(), source.codePoint), mapped.end())
                << "the font does not map the code point to that glyph";
            EXPECT_EQ(bitmapOf(builtIn, byte), font.glyphs[source.glyph]);
        }
    }
}

TEST(GlyphData, AsciiComesFromTheFontsAndHandDrawnGlyphsHaveInk) {
    for (const BuiltInFont& builtIn : builtInFonts) {
        for (int byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE(std::string(builtIn.name) + " byte " + std::to_string(byte));
            const bool handDrawn = !builtIn.sources[byte].font;
            if (byte >= 0x20 && byte < 0x7F) {
                EXPECT_FALSE(handDrawn);
            }
            if (handDrawn && byte != 0x00) {
                EXPECT_GT(rowsWithInk(bitmapOf(builtIn, byte)), 0);
            }
        }
    }
}

TEST(GlyphData, OnlyTheBlanksLookAlike) {
    for (const BuiltInFont& builtIn : builtInFonts) {
        std::map<std::vector<unsigned char>, int> seen;
        for (int byte = 0; byte < 256; ++byte) {
            const auto bitmap = bitmapOf(builtIn, byte);
            if (isBlank(byte)) {
                EXPECT_EQ(rowsWithInk(bitmap), 0) << builtIn.name << " byte " << byte;
                continue;
            }
            auto [it, fresh] = seen.emplace(bitmap, byte);
            EXPECT_TRUE(fresh) << builtIn.name << ": bytes " << it->second << " and " << byte
                               << " look alike";
        }
    }
}

TEST(GlyphData, CharactersAreNotDrawnWithTheirStandIns) {
    const std::pair<char32_t, char32_t> pairs[] = {
        {U'║', U'│'}, {U'═', U'─'}, {U'╔', U'┌'}, {U'╗', U'┐'}, {U'╚', U'└'}, {U'╝', U'┘'},
        {U'╬', U'┼'}, {U'╠', U'├'}, {U'╣', U'┤'}, {U'╦', U'┬'}, {U'╩', U'┴'}, {U'╒', U'┌'},
        {U'╓', U'┌'}, {U'╕', U'┐'}, {U'╖', U'┐'}, {U'╘', U'└'}, {U'╙', U'└'}, {U'╛', U'┘'},
        {U'╜', U'┘'}, {U'╞', U'├'}, {U'╟', U'├'}, {U'╡', U'┤'}, {U'╢', U'┤'}, {U'╤', U'┬'},
        {U'╥', U'┬'}, {U'╧', U'┴'}, {U'╨', U'┴'}, {U'╪', U'┼'}, {U'╫', U'┼'}, {U'▲', U'↑'},
        {U'▼', U'↓'}, {U'►', U'→'}, {U'◄', U'←'}, {U'α', U'ß'}, {U'Γ', U'├'}, {U'π', U'≡'},
        {U'σ', U'≤'}, {U'τ', U'⌠'}, {U'Ω', U'┘'}, {U'δ', U'Σ'}, {U'φ', U'÷'}, {U'ε', U'σ'},
    };
    for (const BuiltInFont& builtIn : builtInFonts) {
        for (auto [a, b] : pairs) {
            ASSERT_LT(byteOf(a), 256);
            ASSERT_LT(byteOf(b), 256);
            EXPECT_NE(bitmapOf(builtIn, byteOf(a)), bitmapOf(builtIn, byteOf(b)))
                << builtIn.name << " U+" << std::hex << unsigned(a) << " U+" << unsigned(b);
        }
    }
}

TEST(GlyphData, GreekCapitalsAreWholeLetters) {
    for (const BuiltInFont& builtIn : builtInFonts) {
        const auto h = bitmapOf(builtIn, 'H');
        for (char32_t letter : {U'Σ', U'Φ', U'Θ'}) {
            const auto bitmap = bitmapOf(builtIn, byteOf(letter));
            EXPECT_GE(rowsWithInk(bitmap), rowsWithInk(h))
                << builtIn.name << " U+" << std::hex << unsigned(letter);
            EXPECT_GE(columnsWithInk(bitmap), 6)
                << builtIn.name << " U+" << std::hex << unsigned(letter);
        }
    }
}

// The columns with ink in a row, and the rows with ink in a column.
std::vector<int> inkInRow(const std::vector<unsigned char>& bitmap, int row) {
    std::vector<int> columns;
    for (int column = 0; column < 8; ++column) {
        if (bitmap[row] & 0x80 >> column) {
            columns.push_back(column);
        }
    }
    return columns;
}

std::vector<int> inkInColumn(const std::vector<unsigned char>& bitmap, int column) {
    std::vector<int> rows;
    for (int row = 0; row < int(bitmap.size()); ++row) {
        if (bitmap[row] & 0x80 >> column) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The smallest rectangle holding a glyph's ink, edges included.
struct InkBounds {
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
};

InkBounds inkBounds(const std::vector<unsigned char>& bitmap) {
    InkBounds bounds;
    for (int row = 0; row < int(bitmap.size()); ++row) {
        for (int column : inkInRow(bitmap, row)) {
            if (bounds.top < 0) {
                bounds = {row, row, column, column};
            }
            bounds.bottom = row;
            bounds.left = std::min(bounds.left, column);
            bounds.right = std::max(bounds.right, column);
        }
    }
    return bounds;
}

// The arms of a box-drawing character: none, a single or a double line.
enum Arm { N, S, D };

struct BoxGlyph {
    char32_t codePoint;
    Arm top, bottom, left, right;
};

const BoxGlyph boxGlyphs[] = {
    {U'─', N, N, S, S}, {U'│', S, S, N, N}, {U'┌', N, S, N, S}, {U'┐', N, S, S, N},
    {U'└', S, N, N, S}, {U'┘', S, N, S, N}, {U'├', S, S, N, S}, {U'┤', S, S, S, N},
    {U'┬', N, S, S, S}, {U'┴', S, N, S, S}, {U'┼', S, S, S, S}, {U'═', N, N, D, D},
    {U'║', D, D, N, N}, {U'╒', N, S, N, D}, {U'╓', N, D, N, S}, {U'╔', N, D, N, D},
    {U'╕', N, S, D, N}, {U'╖', N, D, S, N}, {U'╗', N, D, D, N}, {U'╘', S, N, N, D},
    {U'╙', D, N, N, S}, {U'╚', D, N, N, D}, {U'╛', S, N, D, N}, {U'╜', D, N, S, N},
    {U'╝', D, N, D, N}, {U'╞', S, S, N, D}, {U'╟', D, D, N, S}, {U'╠', D, D, N, D},
    {U'╡', S, S, D, N}, {U'╢', D, D, S, N}, {U'╣', D, D, D, N}, {U'╤', N, S, D, D},
    {U'╥', N, D, S, S}, {U'╦', N, D, D, D}, {U'╧', S, N, D, D}, {U'╨', D, N, S, S},
    {U'╩', D, N, D, D}, {U'╪', S, S, D, D}, {U'╫', D, D, S, S}, {U'╬', D, D, D, D},
};

// Where each kind of line crosses the cell edges in a font: vertical lines
// with 2 px stems, the double line's two a pixel apart; horizontal lines at
// the middle of the cell.
struct StraightLines {
    int rows;
    std::vector<int> columns[3];
    std::vector<int> rowsAtSide[3];
};

const StraightLines straightLines[] = {
    {8, {{}, {3, 4}, {2, 3, 5, 6}}, {{}, {4}, {2, 4}}},
    {16, {{}, {3, 4}, {2, 3, 5, 6}}, {{}, {7}, {6, 8}}},
};

TEST(GlyphData, BoxGlyphsJoinTheirNeighboursAtEveryEdge) {
    for (const BuiltInFont& builtIn : builtInFonts) {
        const StraightLines& lines = builtIn.rows == 8 ? straightLines[0] : straightLines[1];
        ASSERT_EQ(lines.rows, builtIn.rows);
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t codePoint = cp437CodePoints[byte];
            if (codePoint < 0x2500 || codePoint > 0x256C) {
                continue;
            }
            SCOPED_TRACE(std::string(builtIn.name) + " byte " + std::to_string(byte));
            const auto box =
                std::find_if(std::begin(boxGlyphs), std::end(boxGlyphs),
                             [&](const BoxGlyph& b) { return b.codePoint == codePoint; });
            ASSERT_NE(box, std::end(boxGlyphs)) << "no arms listed for this box glyph";
            const auto bitmap = bitmapOf(builtIn, byte);
            EXPECT_EQ(inkInRow(bitmap, 0), lines.columns[box->top]) << "top edge";
            EXPECT_EQ(inkInRow(bitmap, builtIn.rows - 1), lines.columns[box->bottom])
                << "bottom edge";
            EXPECT_EQ(inkInColumn(bitmap, 0), lines.rowsAtSide[box->left]) << "left edge";
            EXPECT_EQ(inkInColumn(bitmap, 7), lines.rowsAtSide[box->right]) << "right edge";
        }
    }
}

TEST(GlyphData, BlocksFillTheirPartOfTheCellExactly) {
    // Each row of the cell's upper half, and of its lower half.
    const struct {
        int byte;
        unsigned char upper, lower;
    } blocks[] = {
        {0xDB, 0xFF, 0xFF}, {0xDC, 0x00, 0xFF}, {0xDF, 0xFF, 0x00},
        {0xDD, 0xF0, 0xF0}, {0xDE, 0x0F, 0x0F},
    };
    for (const BuiltInFont& builtIn : builtInFonts) {
        for (const auto& block : blocks) {
            const auto bitmap = bitmapOf(builtIn, block.byte);
            for (int row = 0; row < builtIn.rows; ++row) {
                EXPECT_EQ(bitmap[row], row < builtIn.rows / 2 ? block.upper : block.lower)
                    << builtIn.name << " byte " << block.byte << " row " << row;
            }
        }
    }
}

TEST(GlyphData, UpAndDownTrianglesShareTheirRows) {
    for (const BuiltInFont& builtIn : builtInFonts) {
        SCOPED_TRACE(builtIn.name);
        const auto up = bitmapOf(builtIn, byteOf(U'▲'));
        const auto down = bitmapOf(builtIn, byteOf(U'▼'));
        const InkBounds upBounds = inkBounds(up);
        const InkBounds downBounds = inkBounds(down);
        ASSERT_GE(upBounds.top, 0);
        EXPECT_EQ(downBounds.top, upBounds.top);
        EXPECT_EQ(downBounds.bottom, upBounds.bottom);
        // Within those rows, one is the other upside down.
        for (int row = upBounds.top; row <= upBounds.bottom; ++row) {
            EXPECT_EQ(down[row], up[upBounds.top + upBounds.bottom - row]) << "row " << row;
        }
    }
}

TEST(GlyphData, WhiteCircleIsARingAroundTheBullet) {
    for (const BuiltInFont& builtIn : builtInFonts) {
        SCOPED_TRACE(builtIn.name);
        const auto ring = bitmapOf(builtIn, byteOf(U'○'));
        const auto bullet = bitmapOf(builtIn, byteOf(U'•'));
        const InkBounds r = inkBounds(ring);
        const InkBounds b = inkBounds(bullet);
        EXPECT_EQ(r.bottom - r.top, r.right - r.left) << "as tall as wide";
        EXPECT_GT(r.top, 0);
        EXPECT_LT(r.bottom, builtIn.rows - 1);
        EXPECT_GT(r.left, 0);
        EXPECT_LT(r.right, 7);
        EXPECT_EQ(r.top + r.bottom, b.top + b.bottom) << "centred on the bullet";
        EXPECT_EQ(r.left + r.right, b.left + b.right) << "centred on the bullet";
        for (int row = 0; row < builtIn.rows; ++row) {
            EXPECT_EQ(ring[row] & bullet[row], 0) << "the bullet fits in the hole, row " << row;
        }
    }
}

TEST(GlyphData, InverseBulletAndCircleInvertTheWholeCell) {
    const std::pair<char32_t, char32_t> pairs[] = {{U'◘', U'•'}, {U'◙', U'○'}};
    for (const BuiltInFont& builtIn : builtInFonts) {
        for (auto [inverse, glyph] : pairs) {
            const auto a = bitmapOf(builtIn, byteOf(inverse));
            const auto b = bitmapOf(builtIn, byteOf(glyph));
            for (int row = 0; row < builtIn.rows; ++row) {
                EXPECT_EQ(a[row] ^ b[row], 0xFF) << builtIn.name << " U+" << std::hex
                                                 << unsigned(inverse) << " row " << std::dec << row;
            }
        }
    }
}

}  // namespace
}  // namespace quillmoss
