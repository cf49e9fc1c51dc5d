#pragma once

// The file a typed, pasted or given text names: file:// addresses and "~/".

#include <string>
#include <string_view>

namespace quillmoss {

// The local path a text names: the decoded path of a file:// address (on no
// host or "localhost"; empty for another host or a path that cannot be
// decoded), "~" and "~/..." under $HOME, and any other text as it is.
std::string localPath(const std::string& text);

// True when text has the scheme file (in any letter case).
bool isFileUrl(std::string_view text);

}  // namespace quillmoss
