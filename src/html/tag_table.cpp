#include "html/tag_table.h"

#include <array>

namespace quillmoss {

namespace {

// Row i holds the name of id i + 1.
constexpr std::array<std::string_view, 29> tagNames = {
    "a",  "blockquote", "body", "br",     "code",  "dd",   "div",   "dl",   "dt",  "h1",
    "h2", "h3",         "h4",   "h5",     "h6",    "head", "hr",    "html", "img", "li",
    "ol", "p",          "pre",  "script", "table", "td",   "title", "tr",   "ul",
};

char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsFolded(std::string_view name, std::string_view lowerName) {
    if (name.size() != lowerName.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (toLower(name[i]) != lowerName[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

TagId lookupTag(std::string_view name) {
    for (std::size_t i = 0; i < tagNames.size(); ++i) {
        if (equalsFolded(name, tagNames[i])) {
            return TagId(i + 1);
        }
    }
    return TagId::Unknown;
}

}  // namespace quillmoss
