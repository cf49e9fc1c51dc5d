#pragma once

#include <string_view>

namespace quillmoss {

// True when name can be saved as one file inside the download directory on
// any system: not empty, not starting with "." (so neither "." nor ".." nor a
// hidden file such as ".bashrc"), and free of path separators,
// drive colons, control bytes and the other characters a Windows file name
// cannot hold (* ? " < > |).
bool isPlainFileName(std::string_view name);

}  // namespace quillmoss
