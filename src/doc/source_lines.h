#pragma once

#include <string_view>

namespace quillmoss {

// Takes the next line off the front of `rest`: `line` becomes the bytes before
// the first CR or LF, and the terminator (CR LF, CR or LF) is skipped. False
// once `rest` is empty, so a body that ends with a terminator yields no extra
// empty line and an empty body yields none at all.
bool takeLine(std::string_view& rest, std::string_view& line);

}  // namespace quillmoss
