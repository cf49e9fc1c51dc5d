#pragma once

#include <string_view>

#include "doc/layout_writer.h"

namespace quillmoss {

// Appends one source line verbatim, one code point per cell: TAB shows as a
// space, a decoded LF is breakLine(), and CR and the other control
// characters are dropped. After every code point other than CR and LF,
// dropped ones included, the row is broken with breakLine() (no indent) when
// one more cell would pass the wrap width, so long lines continue from the
// first column instead of being cut.
void appendHardWrapped(LayoutWriter& writer, std::string_view line);

}  // namespace quillmoss
