#include "doc/layout_writer.h"

#include <cstdint>

#include "app/shell.h"
#include "doc/pixel_math.h"
#include "doc/utf8.h"

namespace quillmoss {

namespace {

// The next word of flowing text: a single space or TAB, or the bytes up to
// the next CR, LF, TAB or space. Empty when the input begins with CR or LF,
// so no word ever holds a line end.
std::string_view nextWord(std::string_view bytes) {
    if (bytes[0] == ' ' || bytes[0] == '\t') {
        return bytes.substr(0, 1);
    }
    return bytes.substr(0, bytes.find_first_of(" \t\r\n"));
}

}  // namespace

void LayoutWriter::append(char32_t c) {
    text.push_back(c);
    x = saturatingAdd(x, cellWidth);
}

void LayoutWriter::newLine() {
    breakLine();
    for (int i = 0; i < indent; ++i) {
        append(U' ');
    }
    for (char b : prefix) {
        append(char32_t(static_cast<unsigned char>(b)));
    }
}

void LayoutWriter::breakLine() {
    text.push_back(U'\n');
    x = 0;
    y = saturatingAdd(y, cellHeight);
}

void LayoutWriter::appendTab() {
    for (int i = 0; i < 4; ++i) {
        append(U' ');
    }
}

bool LayoutWriter::overflows(std::size_t n) const {
    return std::int64_t(x) + std::int64_t(n) * cellWidth > area.w;
}

void LayoutWriter::appendDecoded(std::string_view bytes, bool tabAsSpace) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        char32_t c;
        p = decodeUtf8(p, end, c);
        if (c == U'\t' && tabAsSpace) {
            append(U' ');
        } else if (c >= 32) {
            append(c);
        }
    }
}

void LayoutWriter::appendRun(std::string_view bytes) {
    if (bytes.empty()) {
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
        appendDecoded(word, plain);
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
}

}  // namespace quillmoss
