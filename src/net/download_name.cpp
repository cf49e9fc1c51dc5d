#include "net/download_name.h"

namespace quillmoss {

bool isPlainFileName(std::string_view name) {
    // A leading dot would hide the file, and with the download directory at
    // the home folder a link could replace a shell's start-up file.
    if (name.empty() || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace quillmoss
