#include "fuzz_input.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "app/shell.h"

namespace quillmoss::fuzz {

namespace {

// Cells a zoom never reaches but the "char" and "fontscale" settings can.
constexpr int largeCells[] = {97,      255,     1000,        4096,        65536,       1 << 20,
                              1 << 24, 1 << 28, INT_MAX / 3, INT_MAX / 2, INT_MAX - 1, INT_MAX};

}  // namespace

int pixelsFromByte(std::uint8_t b) {
    constexpr std::uint8_t firstLarge = 256 - std::size(largeCells);
    if (b >= firstLarge) {
        return largeCells[b - firstLarge];
    }
    return 1 + b % 96;
}

void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

std::uint8_t takeByte(std::string_view& input) {
    if (input.empty()) {
        return 0;
    }
    auto b = std::uint8_t(input[0]);
    input.remove_prefix(1);
    return b;
}

std::string_view takeField(std::string_view& input) {
    std::size_t length = takeByte(input);
    std::string_view field = input.substr(0, length);
    input.remove_prefix(field.size());
    return field;
}

std::string_view takeLongField(std::string_view& input) {
    std::size_t low = takeByte(input);
    std::size_t length = low | std::size_t(takeByte(input)) << 8;
    std::string_view field = input.substr(0, length);
    input.remove_prefix(field.size());
    return field;
}

Geometry takeGeometry(std::string_view& input) {
    Geometry g;
    g.cell.width = pixelsFromByte(takeByte(input));
    g.cell.height = pixelsFromByte(takeByte(input));
    int low = takeByte(input);
    int high = takeByte(input);
    g.rect = {0, 0, low | high << 8, 480};
    return g;
}

void applyGeometry(const Geometry& geometry) {
    cellWidth = geometry.cell.width;
    cellHeight = geometry.cell.height;
}

}  // namespace quillmoss::fuzz
