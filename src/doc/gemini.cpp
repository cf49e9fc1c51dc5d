#include "doc/gemini.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/byte_set.h"
#include "doc/layout_writer.h"
#include "doc/source_lines.h"

namespace quillmoss {

namespace {

constexpr ByteSet blanks = byteSet(" \t");

std::string_view skipBlanks(std::string_view s) {
    return s.substr(std::min(findFirstNotOf(s, blanks), s.size()));
}

bool isBlank(char b) {
    return b == ' ' || b == '\t';
}

// One token: a maximal run of spaces and TABs, or the bytes up to the next.
std::string_view firstToken(std::string_view line) {
    std::size_t length =
        isBlank(line[0]) ? findFirstNotOf(line, blanks) : findFirstOf(line, blanks);
    return line.substr(0, std::min(length, line.size()));
}

// Appends a line token by token, each token wrapped as a whole.
void appendTokens(LayoutWriter& writer, std::string_view line) {
    while (!line.empty()) {
        // Printable ASCII is one cell a byte, so the tokens of it that fit
        // the rest of the row go in at once; the token after them is wrapped
        // on its own.
        std::size_t fit = std::min(writer.cellsLeft(), line.size());
        std::size_t clean = 0;
        while (clean < fit && static_cast<unsigned char>(line[clean]) - 0x20u < 0x60u) {
            ++clean;
        }
        if (clean == line.size()) {
            writer.appendAscii(line);
            return;
        }
        std::size_t start = clean;
        while (start > 0 && isBlank(line[start - 1]) == isBlank(line[clean])) {
            --start;
        }
        writer.appendAscii(line.substr(0, start));
        line.remove_prefix(start);
        std::string_view token = firstToken(line);
        writer.appendRun(token);
        line.remove_prefix(token.size());
    }
}

// "=>", the target, then an optional label shown in its place. The link
// covers the row's line end too, so the whole row is the link.
void appendLinkLine(LayoutWriter& writer, std::string_view line, std::vector<Link>& links) {
    std::string_view rest = skipBlanks(line.substr(2));
    std::string_view target = rest.substr(0, findFirstOf(rest, blanks));
    std::string_view label = skipBlanks(rest.substr(target.size()));
    std::uint64_t start = writer.text.size();
    writer.appendDecoded(label.empty() ? target : label, true, LineFeed::Breaks);
    writer.breakLine();
    links.push_back({start, writer.text.size(), std::string(target), {}});
}

// The text of a heading line: after its '#' marks and the blanks around it.
std::string headingText(std::string_view line) {
    line = skipBlanks(line.substr(std::min(line.find_first_not_of('#'), line.size())));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return std::string(line);
}

}  // namespace

FlatDocument layoutGemini(const std::string& body, RectT<int> rect, CellSize cell) {
    FlatDocument doc;
    LayoutWriter writer(rect, cell, body.size());
    bool preformatted = false;  // while on, writer.indent holds the block's indent
    std::string_view rest(body);
    std::string_view line;
    while (takeLine(rest, line)) {
        if (line.empty()) {
            writer.breakLine();
        } else if (line.starts_with("```")) {
            preformatted = !preformatted;
            writer.indent = preformatted ? 4 : 0;
        } else if (preformatted) {
            for (int i = 0; i < writer.indent; ++i) {
                writer.append(U' ');
            }
            writer.appendHardWrapped(line);
            writer.breakLine();
        } else if (line.starts_with("=>")) {
            appendLinkLine(writer, line, doc.links);
        } else if (line.starts_with("> ")) {
            writer.prefix = "> ";
            appendTokens(writer, line);
            writer.prefix.clear();
            writer.newLine();
        } else if (line.starts_with("* ")) {
            writer.indent = 2;
            appendTokens(writer, line);
            writer.indent = 0;
            writer.newLine();
        } else {
            if (doc.title.empty() && line.starts_with('#')) {
                doc.title = headingText(line);
            }
            appendTokens(writer, line);
            writer.newLine();
        }
    }
    writer.finish(doc, writer.y);
    return doc;
}

}  // namespace quillmoss
