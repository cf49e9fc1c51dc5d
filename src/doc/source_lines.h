#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doc/layout_writer.h"

namespace quillmoss {

// Takes the next line off the front of `rest`: `line` becomes the bytes before
// the first CR or LF, and the terminator (CR LF, CR or LF) is skipped. False
// once `rest` is empty, so a body that ends with a terminator yields no extra
// empty line and an empty body yields none at all.
bool takeLine(std::string_view& rest, std::string_view& line);

// The shape of the line-based layouts: each source line goes through
// layoutLine(line, writer, links), and the document is as high as the rows
// written.
template <typename LineLayout>
FlatDocument layoutLines(const std::string& body, RectT<int> rect, CellSize cell,
                         LineLayout layoutLine) {
    FlatDocument doc;
    LayoutWriter writer(rect, cell, body.size());
    std::string_view rest(body);
    std::string_view line;
    while (takeLine(rest, line)) {
        layoutLine(line, writer, doc.links);
    }
    writer.finish(doc, writer.y);
    return doc;
}

}  // namespace quillmoss
