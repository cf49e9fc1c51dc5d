#pragma once

// The file a typed, pasted or given text names: file:// addresses, "~/" and
// the blanks and line ends a paste brings along.

#include <string>
#include <string_view>

namespace quillmoss {

// The text without the spaces, TABs, CRs and LFs around it.
std::string trimBlanks(std::string_view text);

// The local path a text names: the decoded path of a file:// address (on no
// host or "localhost"; empty for another host or a path that cannot be
// decoded), "~" and "~/..." under $HOME, and any other text as it is.
std::string localPath(const std::string& text);

// True when text has the scheme file (in any letter case).
bool isFileUrl(std::string_view text);

}  // namespace quillmoss
