#pragma once

#include <string_view>

namespace quillmoss {

// A transfer is worth fetching when its content type starts with one of the
// known document types (so parameters may follow) or, failing that, when the
// whole address ends with one of their endings.
bool isKnownDocument(std::string_view url, std::string_view contentType);

}  // namespace quillmoss
