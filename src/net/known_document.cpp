#include "net/known_document.h"

#include "doc/document_types.h"

namespace quillmoss {

bool isKnownDocument(std::string_view url, std::string_view contentType) {
    for (const DocumentType& type : knownDocumentTypes) {
        if (contentType.starts_with(type.contentType)) {
            return true;
        }
    }
    for (const DocumentType& type : knownDocumentTypes) {
        if (url.ends_with(type.ending)) {
            return true;
        }
    }
    return false;
}

}  // namespace quillmoss
