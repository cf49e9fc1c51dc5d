#pragma once

#include <cstdio>

#include "doc/flat_document.h"

namespace quillmoss {

// Writes the text of a laid-out document as UTF-8 (ending with a LF), then
// "--- title", "--- bounds" and "--- links" sections; one link per line as
// start, end, target and anchor separated by TABs. False when writing failed.
bool writeLayoutDump(const FlatDocument& doc, std::FILE* out);

}  // namespace quillmoss
