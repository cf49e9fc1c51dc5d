#pragma once

// Whole texts written out by `cli`: a summary, a Gemini body, --help.

#include <cstdio>
#include <string>
#include <string_view>

namespace quillmoss {

// Writes bytes to stream and flushes it; the errno value of a failure, or 0.
int writeAll(std::FILE* stream, std::string_view bytes);

// Writes text to standard output and flushes it; the failure message, or
// empty.
std::string writeStandardOutput(std::string_view text);

}  // namespace quillmoss
