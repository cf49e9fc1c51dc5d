#pragma once

// The inline elements and flowing text: what a, img and code do with the
// messages they get, and how ordinary text runs are laid out.

#include <string_view>

#include "html/html_layout_context.h"
#include "html/tag_table.h"

namespace quillmoss {

// A text run of the page: a run of blanks and line ends becomes one space
// unless white space came just before (across the whole document), and each
// word wraps as a whole, its references decoded.
void layoutText(HtmlLayoutContext& context, std::string_view bytes);

// Every a element becomes a link over the cells its text produced, with its
// href as target and its name as anchor, even without either. Nested anchors
// share the one set of fields, and the attributes of any tag met while an a
// is on top go to it.
void startAnchor(HtmlLayoutContext& context, TagId id);
void setAnchorAttribute(HtmlLayoutContext& context, std::string_view name, std::string_view value);
void endAnchor(HtmlLayoutContext& context, TagId id);

// img is on top only from its start tag to that tag's end. An image is shown
// as "[IMG:alt]", or "[IMG]" without alt, and is a link to its source;
// nothing is fetched. The label counts as a word of flowing text.
void startImage(HtmlLayoutContext& context, TagId id);
void setImageAttribute(HtmlLayoutContext& context, std::string_view name, std::string_view value);
void closeImageTag(HtmlLayoutContext& context, TagId id);

// Each text run inside code shows between backticks with its blanks as
// written, line ends and other control characters dropped and references
// decoded; a long run breaks at any character onto a row without indent or
// prefix.
void startCode(HtmlLayoutContext& context, TagId id);
void endCode(HtmlLayoutContext& context, TagId id);
void layoutCode(HtmlLayoutContext& context, std::string_view bytes);

}  // namespace quillmoss
