#pragma once

// The document skeleton: what html, head, title and body do with the messages
// they get.

#include <string_view>

#include "html/html_layout_context.h"
#include "html/tag_table.h"

namespace quillmoss {

// Each start or end tag of the skeleton sets its flag only when seen with the
// right element on top, which is what the layout's skeleton check relies on.
// html is on the stack from the start, so its start tag pushes nothing.
void startHtml(HtmlLayoutContext& context, TagId id);
void endHtml(HtmlLayoutContext& context, TagId id);
void startHead(HtmlLayoutContext& context, TagId id);
void endHead(HtmlLayoutContext& context, TagId id);
void startTitle(HtmlLayoutContext& context, TagId id);
void endTitle(HtmlLayoutContext& context, TagId id);
// The title is the last text run inside it, trimmed.
void layoutTitleText(HtmlLayoutContext& context, std::string_view bytes);
void startBody(HtmlLayoutContext& context, TagId id);
// The end of div and of the headings also starts a row.
void endBody(HtmlLayoutContext& context, TagId id);

}  // namespace quillmoss
