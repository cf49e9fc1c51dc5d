#pragma once

#include <string>

#include "doc/flat_document.h"

namespace quillmoss {

// The text of a laid-out document as UTF-8 (ending with a LF), then
// "--- title", "--- bounds" and "--- links" sections; one link per line as
// start, end, target and anchor separated by TABs.
std::string formatLayoutDump(const FlatDocument& doc);

}  // namespace quillmoss
