#include "doc/source_lines.h"

#include "base/byte_set.h"

namespace quillmoss {

bool takeLine(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) {
        return false;
    }
    static constexpr ByteSet lineEnds = byteSet("\r\n");
    std::size_t lineEnd = findFirstOf(rest, lineEnds);
    if (lineEnd == std::string_view::npos) {
        line = rest;
        rest = {};
        return true;
    }
    line = rest.substr(0, lineEnd);
    std::size_t skip = 1;
    if (rest[lineEnd] == '\r' && lineEnd + 1 < rest.size() && rest[lineEnd + 1] == '\n') {
        skip = 2;
    }
    rest.remove_prefix(lineEnd + skip);
    return true;
}

}  // namespace quillmoss
