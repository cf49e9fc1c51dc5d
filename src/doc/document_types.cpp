#include "doc/document_types.h"

namespace quillmoss {

std::optional<std::string_view> contentTypeForPath(std::string_view path) {
    for (const DocumentType& type : knownDocumentTypes) {
        if (path.ends_with(type.ending)) {
            return type.contentType;
        }
    }
    return std::nullopt;
}

}  // namespace quillmoss
