#pragma once

// How the fuzz targets read their inputs: a few leading bytes choose the
// geometry or split the input into fields, the rest is the document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "doc/flat_document.h"

namespace quillmoss::fuzz {

// Stops the run with a message, so that libFuzzer keeps the input: a broken
// property is a finding like a crash.
[[noreturn]] void fail(const char* what, const char* file, int line);

#define FUZZ_CHECK(condition)                                        \
    do {                                                             \
        if (!(condition)) {                                          \
            ::quillmoss::fuzz::fail(#condition, __FILE__, __LINE__); \
        }                                                            \
    } while (false)

// The raw fuzz input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The first byte of input, or 0 when it is empty; either way it is consumed.
std::uint8_t takeByte(std::string_view& input);

// A field of the length given by the next byte (clipped to what is left).
std::string_view takeField(std::string_view& input);

// A field of the length given by the next two bytes, low byte first.
std::string_view takeLongField(std::string_view& input);

// A size in pixels from one byte: mostly 1 to 96 (what zoom and the built-in
// fonts give), with a few far larger ones such as a setting may ask for, up
// to the largest int.
int pixelsFromByte(std::uint8_t b);

// Layout geometry from the first four bytes of input (missing bytes count as
// 0): the cell width and height (pixelsFromByte), then a 16-bit layout
// width.
struct Geometry {
    CellSize cell{8, 16};
    RectT<int> rect{0, 0, 640, 480};
};
Geometry takeGeometry(std::string_view& input);

// Sets the shell's cell size to the geometry's, for the targets that go
// through the view.
void applyGeometry(const Geometry& geometry);

}  // namespace quillmoss::fuzz
