#include "doc/layout_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/byte_set.h"
#include "base/pixel_math.h"
#include "base/utf8.h"
#include "doc/prefault.h"

namespace quillmoss {

namespace {

// The next word of flowing text: a single space or TAB, or the bytes up to
// the next CR, LF, TAB or space. Empty when the input begins with CR or LF,
// so no word ever holds a line end.
std::string_view nextWord(std::string_view bytes) {
    if (bytes[0] == ' ' || bytes[0] == '\t') {
        return bytes.substr(0, 1);
    }
    static constexpr ByteSet wordEnds = byteSet(" \t\r\n");
    return bytes.substr(0, findFirstOf(bytes, wordEnds));
}

// Gives back the spare capacity of a container that holds more than half
// its size again unused.
template <typename Container>
void trimSpare(Container& c) {
    if (c.capacity() - c.size() > c.size() / 2) {
        c.shrink_to_fit();
    }
}

// Gives the text room for `capacity` code points in a fresh buffer, with
// the part the text so far fills mapped before it is copied in; the rest is
// mapped as the text reaches it.
void reserveText(std::u32string& text, std::size_t capacity) {
    std::u32string larger;
    larger.reserve(capacity);
    adviseLargePages(larger.data(), larger.capacity() * sizeof(char32_t));
    prefaultForWriting(larger.data(), text.size() * sizeof(char32_t));
    larger.append(text);
    text.swap(larger);
}

// Code points mapped at a time ahead of the text: enough for one call to
// map many pages, and little to map in vain where the text stops short of
// the room reserved for it, as it does on a page of much markup.
constexpr std::size_t mapStep = std::size_t(1) << 19;

}  // namespace

LayoutWriter::LayoutWriter(RectT<int> rect, CellSize cellSize, std::size_t bodyBytes)
    : area(rect), cell(cellSize) {
    reserveText(text, bodyBytes);
}

void LayoutWriter::note(std::string_view bytes) {
    const char* begin = source.data();
    if (bytes.data() >= begin && bytes.data() < begin + source.size() && bytes.data() > reached) {
        reached = bytes.data();
    }
}

void LayoutWriter::makeRoom(std::size_t n) {
    std::size_t size = text.size();
    if (text.capacity() - size < n) {
        std::size_t room = text.capacity() + text.capacity() / 2;
        if (reached) {
            double done = double(reached - source.data() + 1) / double(source.size());
            double heading = double(size) / done * 1.1;
            room = std::max(room, std::size_t(std::min(heading, double(room) * 16)));
        }
        reserveText(text, std::max(room, size + n));
        mapped = size;
    }
    if (size + n > mapped) {
        std::size_t upTo = std::min(text.capacity(), std::max(size + n, mapped + mapStep));
        prefaultForWriting(text.data() + mapped, (upTo - mapped) * sizeof(char32_t));
        mapped = upTo;
    }
}

void LayoutWriter::append(char32_t c) {
    text.push_back(c);
    x = saturatingAdd(x, cell.width);
}

void LayoutWriter::newLine() {
    breakLine();
    // Appended whole: deeply nested pages write the indent on every row.
    std::size_t spaces = indent > 0 ? std::size_t(indent) : 0;
    makeRoom(spaces + prefix.size());
    // Copied from a row of spaces, which runs faster than filling them one
    // code point at a time.
    static const std::u32string row(256, U' ');
    for (std::size_t left = spaces; left > 0;) {
        std::size_t n = std::min(left, row.size());
        text.append(row, 0, n);
        left -= n;
    }
    for (char b : prefix) {
        text.push_back(char32_t(static_cast<unsigned char>(b)));
    }
    x = clampToInt(std::int64_t(spaces + prefix.size()) * cell.width);
}

void LayoutWriter::breakLine() {
    text.push_back(U'\n');
    x = 0;
    y = saturatingAdd(y, cell.height);
}

void LayoutWriter::appendTab() {
    for (int i = 0; i < 4; ++i) {
        append(U' ');
    }
}

bool LayoutWriter::overflows(std::size_t n) const {
    return std::int64_t(x) + std::int64_t(n) * cell.width > area.w;
}

std::size_t LayoutWriter::cellsLeft() const {
    std::int64_t room = std::int64_t(area.w) - x;
    return room < 0 || cell.width <= 0 ? 0 : std::size_t(room / cell.width);
}

void LayoutWriter::appendDecoded(std::string_view bytes, bool tabAsSpace, LineFeed lineFeed) {
    // Decoded into a small buffer and appended a buffer at a time, which
    // costs one copy instead of one push per code point.
    constexpr std::size_t chunkSize = 256;
    char32_t chunk[chunkSize];
    std::size_t n = 0;
    note(bytes);
    auto flush = [&] {
        makeRoom(n);
        text.append(chunk, n);
        x = clampToInt(x + std::int64_t(n) * cell.width);
        n = 0;
    };
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        char32_t c;
        p = nextCodePoint(p, end, c);
        if (c == U'\t' && tabAsSpace) {
            c = U' ';
        } else if (c == U'\n' && lineFeed != LineFeed::Dropped) {
            flush();
            if (lineFeed == LineFeed::Breaks) {
                breakLine();
            } else {
                newLine();
            }
            continue;
        } else if (c < 32) {
            continue;
        }
        chunk[n++] = c;
        if (n == chunkSize) {
            flush();
        }
    }
    flush();
}

void LayoutWriter::appendAscii(std::string_view bytes) {
    note(bytes);
    makeRoom(bytes.size());
    // Widened in place: a copy through a buffer costs more than the
    // zeroing of the new room.
    std::size_t start = text.size();
    text.resize(start + bytes.size());
    char32_t* out = text.data() + start;
    // Eight at a time, read before any is written, so the compiler may widen
    // them together.
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        unsigned char eight[8];
        std::memcpy(eight, bytes.data() + i, 8);
        for (std::size_t k = 0; k < 8; ++k) {
            out[i + k] = eight[k];
        }
    }
    for (; i < bytes.size(); ++i) {
        out[i] = static_cast<unsigned char>(bytes[i]);
    }
    x = clampToInt(x + std::int64_t(bytes.size()) * cell.width);
}

void LayoutWriter::appendRun(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    constexpr std::size_t shortRun = 64;
    if (bytes.size() <= shortRun) {
        // Most runs are words: decoded once, they give both the width for the
        // wrap test and the code points to append.
        char32_t cells[shortRun];
        std::size_t n = 0;     // code points in the run
        std::size_t kept = 0;  // those of 32 or more
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        for (; p < end; ++n) {
            char32_t c;
            p = nextCodePoint(p, end, c);
            if (c >= 32) {
                cells[kept++] = c;
            }
        }
        if (overflows(n)) {
            newLine();
            if (n == 1 && bytes[0] == ' ') {
                return;
            }
        }
        note(bytes);
        makeRoom(kept);
        text.append(cells, kept);
        x = clampToInt(x + std::int64_t(kept) * cell.width);
        return;
    }
    std::size_t n = utf8Length(bytes);
    if (overflows(n)) {
        newLine();
        // A lone space at a wrap is dropped rather than carried to the new row.
        if (n == 1 && bytes[0] == ' ') {
            return;
        }
    }
    appendDecoded(bytes, false);
}

void LayoutWriter::appendFlowing(std::string_view bytes, bool plain) {
    while (!bytes.empty()) {
        std::string_view word = nextWord(bytes);
        if (word.empty()) {
            return;
        }
        bytes.remove_prefix(word.size());
        if (overflows(utf8Length(word))) {
            if (plain) {
                breakLine();
            } else {
                newLine();
            }
        }
        appendDecoded(word, plain, plain ? LineFeed::Breaks : LineFeed::NewLine);
    }
}

void LayoutWriter::appendWords(std::string_view bytes) {
    appendFlowing(bytes, false);
}

void LayoutWriter::appendWordsPlain(std::string_view bytes) {
    appendFlowing(bytes, true);
}

void LayoutWriter::finish(FlatDocument& doc, int height) {
    doc.bounds = {0, 0, area.w, height};
    doc.text = std::move(text);
    trimSpare(doc.text);
    trimSpare(doc.links);
}

void LayoutWriter::appendImageLabel(std::string_view alt) {
    for (char32_t c : std::u32string_view(U"[IMG")) {
        append(c);
    }
    if (!alt.empty()) {
        append(U':');
        appendWordsPlain(alt);
    }
    append(U']');
}

std::int64_t LayoutWriter::columns() const {
    return cell.width > 0 ? area.w / cell.width : 0;
}

void LayoutWriter::appendRule() {
    append(U' ');
    for (std::int64_t i = 2; i < columns(); ++i) {
        append(U'-');
    }
}

void LayoutWriter::appendHardWrapped(std::string_view line) {
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        char32_t c;
        p = nextCodePoint(p, end, c);
        // A line end (from an over-long form) needs no wrap test after it.
        if (c == U'\n') {
            breakLine();
            continue;
        }
        if (c == U'\r') {
            continue;
        }
        if (c == U'\t') {
            append(U' ');
        } else if (c >= 32) {
            append(c);
        }
        if (overflows(1)) {
            breakLine();
        }
    }
}

}  // namespace quillmoss
