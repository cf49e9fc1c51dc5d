#pragma once

#include <string_view>

#include "html/html_layout_context.h"

namespace quillmoss {

// Lays out a text run of the page: a run of blanks becomes one space unless
// white space came just before (across the whole document), a line break in
// the source adds nothing, and each word wraps as a whole. References are not
// decoded.
void layoutText(HtmlLayoutContext& context, std::string_view bytes);

}  // namespace quillmoss
