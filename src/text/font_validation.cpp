// Checks that a font file is safe to hand to the rasteriser.

#include "text/font_validation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace quillmoss {

namespace {

using std::uint16_t;
using std::uint32_t;
using std::uint64_t;

// The smallest units per em a font may declare.
constexpr int minLineHeight = 16;

uint16_t u16(const unsigned char* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t u32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A byte range of the file, as [offset, offset + length).
struct Table {
    uint64_t offset = 0;
    uint64_t length = 0;
};

class FontFile {
  public:
    FontFile(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // The first record with the tag, as the rasteriser finds it.
    std::optional<Table> find(const char* tag) const {
        for (uint32_t i = 0; i < u16(data_ + 4); ++i) {
            const unsigned char* record = data_ + 12 + 16 * std::size_t(i);
            if (std::memcmp(record, tag, 4) == 0) {
                return Table{u32(record + 8), u32(record + 12)};
            }
        }
        return std::nullopt;
    }

    bool directoryIsSafe() const {
        if (size_ < 12) {
            return false;
        }
        // Only a single font with TrueType outlines; a collection has no font
        // at offset 0, and PostScript outlines are not checked here.
        uint32_t version = u32(data_);
        if (version != 0x00010000 && version != 0x74727565 /* "true" */) {
            return false;
        }
        uint32_t numTables = u16(data_ + 4);
        if (numTables == 0 || 12 + 16 * uint64_t(numTables) > size_) {
            return false;
        }
        for (uint32_t i = 0; i < numTables; ++i) {
            const unsigned char* record = data_ + 12 + 16 * std::size_t(i);
            if (uint64_t(u32(record + 8)) + u32(record + 12) > size_) {
                return false;
            }
        }
        return true;
    }

    const unsigned char* at(uint64_t offset) const { return data_ + offset; }

  private:
    const unsigned char* data_;
    std::size_t size_;
};

// The cmap subtable the rasteriser will use: the last Unicode record, as it
// picks them. Offsets are relative to the cmap table.
std::optional<uint64_t> chosenSubtable(const FontFile& file, Table cmap) {
    if (cmap.length < 4) {
        return std::nullopt;
    }
    uint32_t count = u16(file.at(cmap.offset + 2));
    if (4 + 8 * uint64_t(count) > cmap.length) {
        return std::nullopt;
    }
    std::optional<uint64_t> chosen;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* record = file.at(cmap.offset + 4 + 8 * uint64_t(i));
        uint16_t platform = u16(record);
        uint16_t encoding = u16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            chosen = u32(record + 4);
        }
    }
    return chosen;
}

// Segment mapping: the binary search takes its stride from the header, so
// its furthest probe must stay within the segments, and every glyph id it
// can reach must lie inside the table.
bool segmentMappingIsSafe(const unsigned char* sub, uint64_t room) {
    if (room < 14) {
        return false;
    }
    uint32_t segCount = u16(sub + 6) >> 1;
    if (segCount == 0 || 16 + 8 * uint64_t(segCount) > room) {
        return false;
    }
    uint32_t searchRange = u16(sub + 8) >> 1;
    uint32_t entrySelector = u16(sub + 10);
    uint64_t furthest = u16(sub + 12) >> 1;
    for (uint32_t k = 0; k < entrySelector && searchRange > 0; ++k) {
        searchRange >>= 1;
        furthest += searchRange;
    }
    if (furthest >= segCount) {
        return false;
    }
    const unsigned char* ends = sub + 14;
    const unsigned char* starts = ends + 2 * segCount + 2;
    const uint64_t rangeOffsets = 16 + 6 * uint64_t(segCount);
    for (uint32_t i = 0; i < segCount; ++i) {
        uint32_t start = u16(starts + 2 * i);
        uint32_t end = u16(ends + 2 * i);
        uint32_t rangeOffset = u16(sub + rangeOffsets + 2 * i);
        if (rangeOffset != 0 && start <= end &&
            rangeOffsets + 2 * i + rangeOffset + 2 * uint64_t(end - start) + 2 > room) {
            return false;
        }
    }
    return true;
}

bool subtableIsSafe(const FontFile& file, Table cmap, uint64_t offset) {
    if (offset + 4 > cmap.length) {
        return false;
    }
    const unsigned char* sub = file.at(cmap.offset + offset);
    const uint64_t room = cmap.length - offset;
    switch (u16(sub)) {
        case 0:  // one byte per code point below its length
            return std::max<uint64_t>(4, u16(sub + 2)) <= room;
        case 4:
            return segmentMappingIsSafe(sub, room);
        case 6:  // a dense range
            return room >= 10 && 10 + 2 * uint64_t(u16(sub + 8)) <= room;
        case 12:  // groups of ranges
        case 13:
            return room >= 16 && 16 + 12 * uint64_t(u32(sub + 12)) <= room;
        default:  // formats the rasteriser cannot read
            return false;
    }
}

// Every glyph lies inside glyf, and one that is not empty has at least the
// header its box is read from.
bool glyphLocationsAreSafe(const FontFile& file, const Table& loca, const Table& glyf,
                           uint32_t locaFormat, uint32_t numGlyphs) {
    const uint64_t entrySize = locaFormat == 0 ? 2 : 4;
    if ((uint64_t(numGlyphs) + 1) * entrySize > loca.length) {
        return false;
    }
    auto locate = [&](uint32_t g) -> uint64_t {
        const unsigned char* p = file.at(loca.offset + g * entrySize);
        return locaFormat == 0 ? 2 * uint64_t(u16(p)) : u32(p);
    };
    for (uint32_t g = 0; g < numGlyphs; ++g) {
        uint64_t begin = locate(g);
        uint64_t end = locate(g + 1);
        if (begin > glyf.length || end > glyf.length ||
            (begin != end && begin + 10 > glyf.length)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool fontFileIsSafe(const unsigned char* data, std::size_t size) {
    // The rasteriser adds offsets in int arithmetic.
    if (!data || size > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    FontFile file(data, size);
    if (!file.directoryIsSafe()) {
        return false;
    }
    std::optional<Table> cmap = file.find("cmap");
    std::optional<Table> head = file.find("head");
    std::optional<Table> hhea = file.find("hhea");
    std::optional<Table> hmtx = file.find("hmtx");
    std::optional<Table> maxp = file.find("maxp");
    std::optional<Table> loca = file.find("loca");
    std::optional<Table> glyf = file.find("glyf");
    if (!cmap || !head || !hhea || !hmtx || !maxp || !loca || !glyf) {
        return false;
    }
    if (head->length < 54 || hhea->length < 36 || maxp->length < 6) {
        return false;
    }
    uint32_t locaFormat = u16(file.at(head->offset + 50));
    uint32_t numGlyphs = u16(file.at(maxp->offset + 4));
    uint32_t longMetrics = u16(file.at(hhea->offset + 34));
    if (locaFormat > 1 || numGlyphs == 0 || longMetrics == 0) {
        return false;
    }
    // Glyphs are scaled by the pixel height over the line height. No real
    // font has lines shorter than the smallest em a font may have; shorter
    // ones (or none) would scale outlines up so far that rasterising a glyph
    // takes seconds and the rasteriser's own arithmetic runs out of range.
    const unsigned char* lineMetrics = file.at(hhea->offset + 4);
    int lineHeight = std::int16_t(u16(lineMetrics)) - std::int16_t(u16(lineMetrics + 2)) +
                     std::int16_t(u16(lineMetrics + 4));
    if (lineHeight < minLineHeight) {
        return false;
    }
    // Glyphs past the long metrics share the last advance and keep a bearing.
    uint64_t shortMetrics = numGlyphs > longMetrics ? numGlyphs - longMetrics : 0;
    if (4 * uint64_t(longMetrics) + 2 * shortMetrics > hmtx->length) {
        return false;
    }

    std::optional<uint64_t> subtable = chosenSubtable(file, *cmap);
    if (!subtable || !subtableIsSafe(file, *cmap, *subtable)) {
        return false;
    }

    return glyphLocationsAreSafe(file, *loca, *glyf, locaFormat, numGlyphs);
}

namespace {

// Nesting of composite glyphs, and glyphs visited for one outline: real
// fonts stay far below both; a cycle or a fan-out bomb does not.
constexpr int maxCompositeDepth = 8;
constexpr int maxOutlineVisits = 64;

struct GlyphBytes {
    const unsigned char* begin;
    const unsigned char* end;
};

GlyphBytes glyphBytes(const stbtt_fontinfo& font, int glyph) {
    const unsigned char* loca = font.data + font.loca;
    uint64_t begin, end;
    if (font.indexToLocFormat == 0) {
        begin = 2 * uint64_t(u16(loca + 2 * glyph));
        end = 2 * uint64_t(u16(loca + 2 * glyph + 2));
    } else {
        begin = u32(loca + 4 * glyph);
        end = u32(loca + 4 * glyph + 4);
    }
    const unsigned char* glyf = font.data + font.glyf;
    return {glyf + begin, glyf + end};
}

bool simpleOutlineIsSafe(const unsigned char* p, const unsigned char* end, int contours) {
    if (end - p < 2 * std::ptrdiff_t(contours) + 2) {
        return false;
    }
    // Each contour ends after the previous one, so it has a point of its own.
    int previous = -1;
    for (int c = 0; c < contours; ++c) {
        int last = u16(p + 2 * c);
        if (last <= previous) {
            return false;
        }
        previous = last;
    }
    const int points = previous + 1;
    const int lastContourStart = contours == 1 ? 0 : u16(p + 2 * (contours - 2)) + 1;
    p += 2 * contours;
    std::ptrdiff_t instructions = u16(p);
    p += 2;
    if (end - p < instructions) {
        return false;
    }
    p += instructions;

    std::vector<unsigned char> flags(std::size_t(points), 0);
    unsigned char flag = 0;
    int repeat = 0;
    for (int i = 0; i < points; ++i) {
        if (repeat == 0) {
            if (p >= end) {
                return false;
            }
            flag = *p++;
            if (flag & 8) {
                if (p >= end) {
                    return false;
                }
                repeat = *p++;
            }
        } else {
            --repeat;
        }
        flags[std::size_t(i)] = flag;
    }
    std::ptrdiff_t coordinates = 0;
    for (unsigned char f : flags) {
        coordinates += (f & 2) ? 1 : (f & 16) ? 0 : 2;
        coordinates += (f & 4) ? 1 : (f & 32) ? 0 : 2;
    }
    if (end - p < coordinates) {
        return false;
    }
    // A last contour of one off-curve point makes the parser look at the
    // point after it, which does not exist.
    return !(lastContourStart == points - 1 && !(flags.back() & 1));
}

bool outlineIsSafe(const stbtt_fontinfo& font, int glyph, int depth, int& visits) {
    if (++visits > maxOutlineVisits) {
        return false;
    }
    if (glyph < 0 || glyph >= font.numGlyphs) {
        return true;  // the parser draws nothing for it
    }
    GlyphBytes bytes = glyphBytes(font, glyph);
    if (bytes.begin == bytes.end) {
        return true;  // no outline
    }
    if (bytes.end - bytes.begin < 10) {
        return false;
    }
    int contours = std::int16_t(u16(bytes.begin));
    const unsigned char* p = bytes.begin + 10;
    if (contours >= 0) {
        return contours == 0 || simpleOutlineIsSafe(p, bytes.end, contours);
    }
    if (depth >= maxCompositeDepth) {
        return false;
    }
    // Components, read as the parser reads them.
    for (bool more = true; more;) {
        if (bytes.end - p < 4) {
            return false;
        }
        uint16_t flags = u16(p);
        int component = u16(p + 2);
        p += 4;
        if (!(flags & 2)) {
            return false;  // placement by matching points is not supported
        }
        std::ptrdiff_t size = (flags & 1) ? 4 : 2;
        if (flags & 8) {
            size += 2;
        } else if (flags & 64) {
            size += 4;
        } else if (flags & 128) {
            size += 8;
        }
        if (bytes.end - p < size) {
            return false;
        }
        p += size;
        if (!outlineIsSafe(font, component, depth + 1, visits)) {
            return false;
        }
        more = flags & 32;
    }
    return true;
}

}  // namespace

bool glyphOutlineIsSafe(const stbtt_fontinfo& font, int glyph) {
    int visits = 0;
    return outlineIsSafe(font, glyph, 0, visits);
}

}  // namespace quillmoss
