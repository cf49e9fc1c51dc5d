// layout-dump: lays a file out without a window and prints the result.
//
//   layout-dump [--type CONTENT-TYPE] [--width PIXELS] [--cell WxH] FILE
//
// The content type defaults to the one the file's ending gives, the width to
// 640 pixels and the cell to 8x16.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/shell.h"
#include "doc/document_types.h"
#include "doc/installation.h"
#include "dump_format.h"

namespace {

int usage() {
    std::cerr << "usage: layout-dump [--type CONTENT-TYPE] [--width PIXELS] [--cell WxH] FILE\n";
    return 2;
}

bool parsePositive(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v <= 0 || v > 1 << 24) {
        return false;
    }
    out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmoss;
    std::string type;
    bool typeGiven = false;
    int width = 640;
    int cellW = 8;
    int cellH = 16;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--type" && i + 1 < argc) {
            type = argv[++i];
            typeGiven = true;
        } else if (arg == "--width" && i + 1 < argc) {
            if (!parsePositive(argv[++i], width)) {
                return usage();
            }
        } else if (arg == "--cell" && i + 1 < argc) {
            std::string cell = argv[++i];
            std::size_t x = cell.find('x');
            if (x == std::string::npos || !parsePositive(cell.substr(0, x), cellW) ||
                !parsePositive(cell.substr(x + 1), cellH)) {
                return usage();
            }
        } else if (path.empty() && (arg.empty() || arg[0] != '-')) {
            path = arg;
        } else {
            return usage();
        }
    }
    if (path.empty()) {
        return usage();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "layout-dump: cannot read " << path << "\n";
        return 1;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!typeGiven) {
        type = contentTypeForPath(path).value_or("");
    }

    cellWidth = cellW;
    cellHeight = cellH;
    FlatDocument doc;
    if (LayoutFunction layout = chooseLayout(type, path)) {
        doc = layout(bytes.str(), {0, 0, width, 480});
    }
    std::string out = formatLayoutDump(doc);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
