#pragma once

#include <string>

#include "doc/flat_document.h"

namespace quillmoss {

// A Markdown document, one source line per row (paragraphs are not joined),
// with a small line-based subset: code lines indented by four spaces, bullet
// and numbered list items, quotes, images alone on a line (shown as an
// "[IMG:alt]" link), horizontal rules and inline links. Everything else,
// headings and emphasis markers included, is shown as written. The title is
// left empty.
FlatDocument layoutMarkdown(const std::string& body, RectT<int> rect, CellSize cell);

}  // namespace quillmoss
