#pragma once

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// The document skeleton. Each start or end tag of html, head, title and body
// sets its flag only when seen with the right element on top, which is what
// the layout's skeleton check relies on.

// Top is html: opens head and body; text between them flows onto the page.
void handleHtml(HtmlLayoutContext& context, const Message& message);
// Top is head, or a forwarded head start tag: only the title gets through.
void handleHead(HtmlLayoutContext& context, const Message& message);
// Top is title, or a forwarded title start tag: the last text run, trimmed.
void handleTitle(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
