#pragma once

// The five kinds of document the browser lays out, by content type and file ending.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quillmoss {

struct DocumentType {
    std::string_view contentType;
    std::string_view ending;
};

// The five kinds of document the browser lays out. Every comparison against
// the table is byte-exact and case-sensitive.
inline constexpr std::array<DocumentType, 5> knownDocumentTypes = {{
    {"text/html", ".html"},
    {"text/plain", ".txt"},
    {"text/markdown", ".md"},
    {"text/gemini", ".gmi"},
    {"text/gopher", ".gopher"},
}};

// The content type of the first entry whose ending ends the whole string
// (query and fragment included), or none.
inline std::optional<std::string_view> contentTypeForPath(std::string_view path) {
    for (const DocumentType& type : knownDocumentTypes) {
        if (path.ends_with(type.ending)) {
            return type.contentType;
        }
    }
    return std::nullopt;
}

// The media type of a content type: what comes before its parameters,
// without the blanks around it; empty when there is none.
constexpr std::string_view bareMediaType(std::string_view contentType) {
    contentType = contentType.substr(0, contentType.find(';'));
    std::size_t first = contentType.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = contentType.find_last_not_of(" \t");
    return contentType.substr(first, last - first + 1);
}

}  // namespace quillmoss
