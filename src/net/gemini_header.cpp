#include "net/gemini_header.h"

#include "base/ascii.h"
#include "doc/document_types.h"

namespace quillmoss {

std::optional<GeminiHeader> parseGeminiHeader(std::string_view line) {
    if (line.size() < 2 || !isDigit(line[0]) || !isDigit(line[1]) || line[0] < '1' ||
        line[0] > '6') {
        return std::nullopt;
    }
    GeminiHeader header;
    header.status = (line[0] - '0') * 10 + (line[1] - '0');
    if (line.size() == 2) {
        return header;
    }
    if (line[2] != ' ') {
        return std::nullopt;
    }
    std::string_view meta = line.substr(3);
    if (meta.size() > maxGeminiMetaBytes ||
        meta.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    header.meta = meta;
    return header;
}

GeminiStatusKind geminiStatusKind(int status) {
    switch (status / 10) {
        case 1:
            return GeminiStatusKind::input;
        case 2:
            return GeminiStatusKind::success;
        case 3:
            return GeminiStatusKind::redirect;
        case 4:
            return GeminiStatusKind::temporaryFailure;
        case 5:
            return GeminiStatusKind::permanentFailure;
        default:
            return GeminiStatusKind::clientCertificate;
    }
}

std::string geminiMediaType(std::string_view meta) {
    std::string type(bareMediaType(meta));
    if (type.empty()) {
        return "text/gemini";
    }
    lowercase(type);
    return type;
}

}  // namespace quillmoss
