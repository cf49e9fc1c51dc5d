#pragma once

// The block elements: what p, blockquote, pre, the headings, div, hr, br,
// table, td and th do with the messages they get.

#include <string_view>

#include "html/html_layout_context.h"
#include "html/tag_table.h"

namespace quillmoss {

// br, div, td, th and dt: a new row.
void startRow(HtmlLayoutContext& context, TagId id);

// A new row beginning with as many '#' as the heading's level and a space.
// The heading's text flows on that row; its end tag (in body) starts the next.
void startHeading(HtmlLayoutContext& context, TagId id);

// hr: a new row holding a space and a row of '-' two cells short of the
// width, then a new row. No wrap test, so an indent or prefix pushes it past
// the edge.
void layoutRule(HtmlLayoutContext& context, TagId id);

// A paragraph holds links, images, inline code and line breaks; it does not
// nest, and the text of any other element inside it flows into it.
void startParagraph(HtmlLayoutContext& context, TagId id);
void endParagraph(HtmlLayoutContext& context, TagId id);

// Every row begun while a block quote is open starts with "> "; there is one
// prefix, so a nested quote's end removes it for the outer one too.
void startBlockQuote(HtmlLayoutContext& context, TagId id);
void endBlockQuote(HtmlLayoutContext& context, TagId id);

// Text in pre keeps its lines and blanks, every source line starts four
// spaces in, a TAB is four spaces, and a row that fills up breaks onto a new
// one without them. References are decoded; tags inside have no effect.
void startPre(HtmlLayoutContext& context, TagId id);
void endPre(HtmlLayoutContext& context, TagId id);
void layoutPreformatted(HtmlLayoutContext& context, std::string_view bytes);

// A table is flattened: the start and the end of every cell, header cells
// included, begin a new row; table rows have no effect.
void startTable(HtmlLayoutContext& context, TagId id);
void endTable(HtmlLayoutContext& context, TagId id);

}  // namespace quillmoss
