#pragma once

#include <string>

namespace quillmoss {

// Whether a finished ":dlopen" download may go to the desktop's opener.
// Never without a content type, and never a program: the Windows and Linux
// program types (the media type itself, in any letter case and with any
// parameters) and the endings .exe, .msi, .desktop, .sh, .appimage and .run
// in any letter case. The ending is the file name from its last "." on,
// unless that dot starts the name.
bool mayOpenDownload(const std::string& path, const std::string& contentType);

}  // namespace quillmoss
