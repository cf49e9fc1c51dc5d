#pragma once

#include <string_view>
#include <vector>

#include "doc/flat_document.h"
#include "doc/layout_writer.h"

namespace quillmoss {

// Lays out one Markdown source line as flowing text. "[text](target)" at the
// start of a token becomes a link: the brackets may nest, the target runs to
// the first ')' after the '(', and the text wraps word by word with the
// writer's indent and prefix. Everything else is appended as written, a token
// (one space or TAB, or a word) at a time; a '[' that opens no link is a
// literal '[', and one inside a word never opens a link.
void appendInline(LayoutWriter& writer, std::string_view line, std::vector<Link>& links);

}  // namespace quillmoss
