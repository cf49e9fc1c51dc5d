#include "doc/gopher_menu.h"

#include <cstdint>
#include <string_view>

#include "doc/layout_writer.h"
#include "doc/source_lines.h"

namespace quillmoss {

namespace {

struct MenuItem {
    char type = 0;
    std::string_view display;
    std::string_view selector;
    std::string_view host;
    std::string_view port;  // everything after the third TAB, extra fields included
};

// Splits a line with at least three TABs at its first three. The first TAB is
// looked for from the type byte on, so a line that starts with a TAB has that
// TAB as its type and the whole rest of the line as its display string.
bool parseItem(std::string_view line, MenuItem& item) {
    std::size_t first = line.find('\t');
    if (first == std::string_view::npos) {
        return false;
    }
    std::size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    std::size_t third = line.find('\t', second + 1);
    if (third == std::string_view::npos) {
        return false;
    }
    item.type = line[0];
    item.display = first == 0 ? line.substr(1) : line.substr(1, first - 1);
    item.selector = line.substr(first + 1, second - first - 1);
    item.host = line.substr(second + 1, third - second - 1);
    item.port = line.substr(third + 1);
    return true;
}

// Fields are joined as they are, without escaping.
std::string itemTarget(const MenuItem& item) {
    std::string target = "gopher://";
    target += item.host;
    target += ':';
    target += item.port;
    target += '/';
    target += item.type;
    target += item.selector;
    return target;
}

void layoutLine(std::string_view line, LayoutWriter& writer, std::vector<Link>& links) {
    MenuItem item;
    if (!parseItem(line, item)) {
        writer.appendDecoded(line, true, LineFeed::Breaks);
        writer.breakLine();
        return;
    }
    std::uint64_t start = writer.text.size();
    writer.appendDecoded(item.display, true, LineFeed::Breaks);
    std::uint64_t end = writer.text.size();
    writer.breakLine();
    if (item.type != 'i' && item.type != '3') {
        links.push_back({start, end, itemTarget(item), {}});
    }
}

}  // namespace

FlatDocument layoutGopherMenu(const std::string& body, RectT<int> rect, CellSize cell) {
    return layoutLines(body, rect, cell,
                       [](std::string_view line, LayoutWriter& writer, std::vector<Link>& links) {
                           // The "." line ends a menu on the wire; it is not shown.
                           if (line != ".") {
                               layoutLine(line, writer, links);
                           }
                       });
}

}  // namespace quillmoss
