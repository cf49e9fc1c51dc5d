#include "doc/markdown.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/ascii.h"
#include "doc/layout_writer.h"
#include "doc/markdown_inline.h"
#include "doc/source_lines.h"

namespace quillmoss {

namespace {

// Longer runs of digits are not list numbers: a list item's marker width is
// the indent of every wrapped row, and an unbounded one would make the rows
// (and the work) grow with the square of the line.
constexpr std::size_t maxListDigits = 9;

// The marker width of a list item that starts here (after its leading
// spaces): 2 for "* ", the digits plus 2 for a number followed by ". ", where
// the end of the line may cut off the '.' or the space. 0 for no item.
std::size_t listMarkerWidth(std::string_view s) {
    if (s.starts_with("* ")) {
        return 2;
    }
    std::size_t digits = 0;
    while (digits < s.size() && isDigit(s[digits])) {
        ++digits;
    }
    if (digits == 0 || digits > maxListDigits) {
        return 0;
    }
    std::string_view rest = s.substr(digits);
    if (!rest.empty() && rest[0] != '.') {
        return 0;
    }
    if (rest.size() > 1 && rest[1] != ' ') {
        return 0;
    }
    return digits + 2;
}

void appendCodeLine(LayoutWriter& writer, std::string_view line) {
    writer.appendTab();
    writer.appendHardWrapped(line.substr(4));
    writer.breakLine();
}

// "![alt](target)" alone on its line, shown as "[IMG:alt]" (or "[IMG]") and
// linked to the target; the image itself is never loaded. A missing ']'
// leaves alt text and target empty; a missing '(' or ')' only the target.
void appendImageLine(LayoutWriter& writer, std::string_view line, std::vector<Link>& links) {
    std::string_view alt;
    std::string_view target;
    int depth = 1;
    for (std::size_t i = 2; i < line.size(); ++i) {
        if (line[i] == '[') {
            ++depth;
        } else if (line[i] == ']' && --depth == 0) {
            alt = line.substr(2, i - 2);
            std::string_view rest = line.substr(i + 1);
            std::size_t paren = rest.find(')');
            if (rest.starts_with("(") && paren != std::string_view::npos) {
                target = rest.substr(1, paren - 1);
            }
            break;
        }
    }
    std::uint64_t start = writer.text.size();
    writer.appendImageLabel(alt);
    links.push_back({start, writer.text.size(), std::string(target), {}});
    writer.breakLine();
}

void layoutLine(std::string_view line, LayoutWriter& writer, std::vector<Link>& links) {
    if (line.empty()) {
        writer.breakLine();
        return;
    }
    if (line.starts_with("    ")) {
        appendCodeLine(writer, line);
        return;
    }
    // Fewer than four, or it would have been a code line.
    std::size_t spaces = std::min(line.find_first_not_of(' '), line.size());
    if (std::size_t marker = listMarkerWidth(line.substr(spaces))) {
        writer.indent = int(spaces + marker);  // wrapped rows start under the text
        appendInline(writer, line, links);
        writer.indent = 0;
        writer.breakLine();
    } else if (line.starts_with("> ")) {
        writer.prefix = "> ";
        appendInline(writer, line, links);
        writer.prefix.clear();
        writer.newLine();
    } else if (line.starts_with("![")) {
        appendImageLine(writer, line, links);
    } else if (line.starts_with("---")) {
        writer.appendRule();
        writer.breakLine();
    } else {
        writer.indent = int(spaces);
        appendInline(writer, line, links);
        writer.indent = 0;
        writer.newLine();
    }
}

}  // namespace

FlatDocument layoutMarkdown(const std::string& body, RectT<int> rect, CellSize cell) {
    return layoutLines(body, rect, cell, layoutLine);
}

}  // namespace quillmoss
