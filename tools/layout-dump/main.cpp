// layout-dump: lays a file out without a window and prints the result.
//
//   layout-dump [--type CONTENT-TYPE] [--width PIXELS] [--cell WxH] FILE
//
// The content type defaults to the one the file's ending gives, the width to
// 640 pixels and the cell to 8x16.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "doc/document_types.h"
#include "doc/prefault.h"
#include "dump_format.h"
#include "html/layout_choice.h"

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

// The whole file, read in one call into memory mapped up front; false when
// it cannot be opened or read.
bool readFile(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::error_code unknown;
    std::uintmax_t size = std::filesystem::file_size(path, unknown);
    if (!unknown) {
        out.reserve(std::size_t(size));
        quillmoss::adviseLargePages(out.data(), out.capacity());
        quillmoss::prefaultForWriting(out.data(), out.capacity());
    }
    char buffer[1 << 16];
    std::size_t n;
    if (!unknown && size > 0) {
        // The size may have changed since: what is read counts.
        out.resize(std::size_t(size));
        out.resize(std::fread(out.data(), 1, out.size(), file));
    }
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, n);
    }
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmoss;
    std::string type;
    bool typeGiven = false;
    int width = 640;
    CellSize cell{8, 16};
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
            std::string size = argv[++i];
            std::size_t x = size.find('x');
            if (x == std::string::npos || !parsePositive(size.substr(0, x), cell.width) ||
                !parsePositive(size.substr(x + 1), cell.height)) {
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
    std::string body;
    if (!readFile(path, body)) {
        std::cerr << "layout-dump: cannot read " << path << "\n";
        return 1;
    }
    if (!typeGiven) {
        type = contentTypeForPath(path).value_or("");
    }

    FlatDocument doc;
    if (LayoutFunction layout = chooseLayout(type, path)) {
        doc = layout(body, {0, 0, width, 480}, cell);
    }
    if (!writeLayoutDump(doc, stdout) || std::fflush(stdout) != 0) {
        std::cerr << "layout-dump: cannot write the output\n";
        return 1;
    }
    return 0;
}
