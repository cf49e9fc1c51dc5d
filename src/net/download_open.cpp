#include "net/download_open.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillmoss {

namespace {

constexpr std::array<std::string_view, 9> programTypes = {
    "application/vnd.microsoft.portable-executable",
    "application/octet-stream",
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-pie-executable",
    "application/x-shellscript",
    "application/x-sh",
    "application/x-desktop",
    "application/vnd.appimage",
};

constexpr std::array<std::string_view, 6> programEndings = {
    ".exe", ".msi", ".desktop", ".sh", ".appimage", ".run",
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The media type without its parameters and surrounding blanks: a server
// must not slip a program past the check by adding "; charset=binary" or
// writing the type in capitals.
std::string_view mediaType(std::string_view contentType) {
    contentType = contentType.substr(0, contentType.find(';'));
    std::size_t first = contentType.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = contentType.find_last_not_of(" \t");
    return contentType.substr(first, last - first + 1);
}

// The file name's ending from its last dot; none when the name starts with
// that dot. The name is what follows the last "/" (rfind's npos + 1 is 0).
std::string_view ending(std::string_view path) {
    std::string_view name = path.substr(path.rfind('/') + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::ranges::any_of(
        list, [value](std::string_view entry) { return equalsIgnoringCase(entry, value); });
}

}  // namespace

bool mayOpenDownload(const std::string& path, const std::string& contentType) {
    std::string_view type = mediaType(contentType);
    return !type.empty() && !listed(programTypes, type) && !listed(programEndings, ending(path));
}

}  // namespace quillmoss
