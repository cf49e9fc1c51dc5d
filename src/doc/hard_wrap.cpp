#include "doc/hard_wrap.h"

#include "doc/utf8.h"

namespace quillmoss {

void appendHardWrapped(LayoutWriter& writer, std::string_view line) {
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        char32_t c;
        p = decodeUtf8(p, end, c);
        // A line end (from an over-long form) needs no wrap test after it.
        if (c == U'\n') {
            writer.breakLine();
            continue;
        }
        if (c == U'\r') {
            continue;
        }
        if (c == U'\t') {
            writer.append(U' ');
        } else if (c >= 32) {
            writer.append(c);
        }
        if (writer.overflows(1)) {
            writer.breakLine();
        }
    }
}

}  // namespace quillmoss
