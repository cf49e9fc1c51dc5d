#include "doc/find.h"

namespace quillmoss {

std::uint64_t findStart = noMatch;
std::uint64_t findEnd = noMatch;

}  // namespace quillmoss
