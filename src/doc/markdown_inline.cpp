#include "doc/markdown_inline.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/byte_set.h"

namespace quillmoss {

namespace {

// A '[' whose matching ']' is directly followed by '(' with a ')' somewhere
// after it: the byte offsets of the three.
struct LinkSpan {
    std::size_t open;
    std::size_t close;
    std::size_t paren;
};

// Every '[' of the line that opens a link, in order. Scanning forward from
// each '[' for its ']' and then for a ')' would be quadratic on lines such as
// a million '['; one backward pass finds them all. Walking backwards, the
// nearest ']' not yet claimed is the one whose nesting count a '[' closes,
// and the first ')' after a ']' is known when the ']' is passed.
std::vector<LinkSpan> findLinkSpans(std::string_view line) {
    struct Closer {
        std::size_t at;
        std::size_t paren;  // the first ')' after it, or npos
    };
    std::vector<LinkSpan> spans;
    std::vector<Closer> closers;
    std::size_t nextParen = std::string_view::npos;
    for (std::size_t i = line.size(); i-- > 0;) {
        char c = line[i];
        if (c == ']') {
            closers.push_back({i, nextParen});
        } else if (c == '[' && !closers.empty()) {
            Closer closer = closers.back();
            closers.pop_back();
            std::size_t after = closer.at + 1;
            if (after < line.size() && line[after] == '(' &&
                closer.paren != std::string_view::npos) {
                spans.push_back({i, closer.at, closer.paren});
            }
        } else if (c == ')') {
            nextParen = i;
        }
    }
    std::reverse(spans.begin(), spans.end());
    return spans;
}

}  // namespace

void appendInline(LayoutWriter& writer, std::string_view line, std::vector<Link>& links) {
    std::vector<LinkSpan> spans = findLinkSpans(line);
    auto span = spans.begin();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '[') {
            // Positions only move forward, and so does the span cursor.
            while (span != spans.end() && span->open < i) {
                ++span;
            }
            if (span != spans.end() && span->open == i) {
                std::uint64_t start = writer.text.size();
                writer.appendWords(line.substr(i + 1, span->close - i - 1));
                std::size_t targetStart = span->close + 2;
                links.push_back({start,
                                 writer.text.size(),
                                 std::string(line.substr(targetStart, span->paren - targetStart)),
                                 {}});
                i = span->paren + 1;
            } else {
                writer.append(U'[');
                ++i;
            }
            continue;
        }
        std::size_t length = 1;
        if (line[i] != ' ' && line[i] != '\t') {
            static constexpr ByteSet blanks = byteSet(" \t");
            length = std::min(findFirstOf(line, blanks, i), line.size()) - i;
        }
        writer.appendRun(line.substr(i, length));
        i += length;
    }
}

}  // namespace quillmoss
