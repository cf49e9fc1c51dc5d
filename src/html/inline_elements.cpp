// The actions of a, img and code, and the layout of flowing text.

#include "html/inline_elements.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/utf8.h"
#include "html/entity.h"

namespace quillmoss {

namespace {

// A line break in the source separates words like a blank does.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What a byte is to a plain stretch: 0 for a byte of a word that is one
// cell and stands for itself (ASCII from '!' on, but for the '&' that may
// begin a reference), 1 for a space, 2 for any other byte, which ends it.
// A space right after a space ends it too: 1 + 1 is as much as 2.
constexpr std::array<std::uint8_t, 256> plainClass = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        classes[std::size_t(b)] = b == ' ' ? 1 : b > ' ' && b < 0x80 && b != '&' ? 0 : 2;
    }
    return classes;
}();

// How many bytes at the start of a text run go in as they are: words of
// plain bytes, each followed by at most one space (none after a blank that
// came before), that all end on the current row. Nothing a word there
// would do differs from appending its bytes: no reference, no wrap, no
// blanks to fold. The stretch ends before a word it would cut.
std::size_t plainStretch(const HtmlLayoutContext& context, std::string_view bytes) {
    std::size_t fit = std::min(context.writer.cellsLeft(), bytes.size());
    // One test a byte, without branching on spaces, which come too
    // irregularly for a branch to be guessed well.
    unsigned previous = context.lastWasSpace ? 1 : 0;
    std::size_t n = 0;
    for (; n < fit; ++n) {
        unsigned kind = plainClass[static_cast<unsigned char>(bytes[n])];
        if (kind + previous >= 2) {
            break;
        }
        previous = kind;
    }
    if (n == bytes.size() || isWhiteSpace(bytes[n])) {
        return n;
    }
    while (n > 0 && bytes[n - 1] != ' ') {
        --n;
    }
    return n;
}

// Lays out the run of blanks or the word the bytes begin with; returns
// its length.
std::size_t layoutBlankOrWord(HtmlLayoutContext& context, std::string_view bytes) {
    std::size_t i = 0;
    if (isWhiteSpace(bytes[0])) {
        while (i < bytes.size() && isWhiteSpace(bytes[i])) {
            ++i;
        }
        if (!context.lastWasSpace) {
            context.writer.append(U' ');
            context.lastWasSpace = true;
        }
        return i;
    }
    while (i < bytes.size() && !isWhiteSpace(bytes[i])) {
        ++i;
    }
    // Decoded only now, so that a reference to a blank stays inside its
    // word: it neither wraps nor joins the blanks around it.
    std::string_view word = bytes.substr(0, i);
    if (word.find('&') == std::string_view::npos) {
        context.writer.appendRun(word);
    } else {
        context.writer.appendRun(decodeReferences(word));
    }
    context.lastWasSpace = false;
    return i;
}

void layoutImage(HtmlLayoutContext& context) {
    LayoutWriter& writer = context.writer;
    std::uint64_t start = writer.text.size();
    writer.appendImageLabel(decodeReferences(context.imgAlt));
    addLink(context, start, writer.text.size(), context.imgSrc, {});
    // The label is a word: a blank after it is kept.
    context.lastWasSpace = false;
}

void appendWrapped(LayoutWriter& writer, char32_t c) {
    if (c >= 32) {
        writer.append(c);
    }
    if (writer.overflows(1)) {
        writer.breakLine();
    }
}

}  // namespace

void layoutText(HtmlLayoutContext& context, std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t plain = plainStretch(context, bytes);
        if (plain > 0) {
            context.writer.appendAscii(bytes.substr(0, plain));
            context.lastWasSpace = bytes[plain - 1] == ' ';
            bytes.remove_prefix(plain);
        }
        if (!bytes.empty()) {
            bytes.remove_prefix(layoutBlankOrWord(context, bytes));
        }
    }
}

void startAnchor(HtmlLayoutContext& context, TagId) {
    context.href = {};
    context.anchorName = {};
    context.linkStart = context.linkEnd = context.writer.text.size();
    pushElement(context, TagId::A);
}

void setAnchorAttribute(HtmlLayoutContext& context, std::string_view name, std::string_view value) {
    // Attribute names are case-sensitive.
    if (name == "href") {
        context.href = value;
    } else if (name == "name") {
        context.anchorName = value;
    }
}

void endAnchor(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::A) {
        context.linkEnd = context.writer.text.size();
        addLink(context, context.linkStart, context.linkEnd, context.href, context.anchorName);
        popElement(context);
    }
}

void startImage(HtmlLayoutContext& context, TagId) {
    context.imgSrc = {};
    context.imgAlt = {};
    pushElement(context, TagId::Img);
}

void setImageAttribute(HtmlLayoutContext& context, std::string_view name, std::string_view value) {
    if (name == "src") {
        context.imgSrc = value;
    } else if (name == "alt") {
        context.imgAlt = value;
    }
}

void closeImageTag(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Img) {
        layoutImage(context);
        popElement(context);
    }
}

void startCode(HtmlLayoutContext& context, TagId) {
    pushElement(context, TagId::Code);
}

void endCode(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Code) {
        popElement(context);
    }
}

void layoutCode(HtmlLayoutContext& context, std::string_view bytes) {
    LayoutWriter& writer = context.writer;
    appendWrapped(writer, U'`');
    std::string decoded = decodeReferences(bytes);
    const char* end = decoded.data() + decoded.size();
    for (const char* p = decoded.data(); p < end;) {
        char32_t c;
        p = nextCodePoint(p, end, c);
        if (c != U'\r' && c != U'\n') {
            appendWrapped(writer, c);
        }
    }
    appendWrapped(writer, U'`');
    context.lastWasSpace = false;
}

}  // namespace quillmoss
