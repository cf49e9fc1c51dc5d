#include "html/flowing_text.h"

namespace quillmoss {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

void layoutText(HtmlLayoutContext& context, std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t start = i;
        char first = bytes[i];
        if (isLineEnd(first)) {
            while (i < bytes.size() && isLineEnd(bytes[i])) {
                ++i;
            }
            context.lastWasSpace = true;
        } else if (isBlank(first)) {
            while (i < bytes.size() && isBlank(bytes[i])) {
                ++i;
            }
            if (!context.lastWasSpace) {
                context.writer.append(U' ');
                context.lastWasSpace = true;
            }
        } else {
            while (i < bytes.size() && !isBlank(bytes[i]) && !isLineEnd(bytes[i])) {
                ++i;
            }
            context.writer.appendRun(bytes.substr(start, i - start));
            context.lastWasSpace = false;
        }
    }
}

}  // namespace quillmoss
