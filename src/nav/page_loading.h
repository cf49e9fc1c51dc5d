#pragma once

#include <string>

namespace quillmoss {

// Reads a local file of a known document type into the page state and asks
// for a layout. A missing path, an unknown ending or a file that cannot be
// read whole returns false and keeps the current page. A directory with a
// known ending opens as an empty page.
bool openFile(const std::string& path);

}  // namespace quillmoss
