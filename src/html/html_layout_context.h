#pragma once

// The one state record of an HTML layout and the operations every element uses on it.

#include <cstdint>
#include <forward_list>
#include <string_view>
#include <vector>

#include "doc/flat_document.h"
#include "doc/layout_writer.h"
#include "html/tag_table.h"

namespace quillmoss {

// The whole state of one HTML layout. The views point into the body being
// laid out, which outlives the context; nothing of it survives the layout.
struct HtmlLayoutContext {
    LayoutWriter writer;
    // The elements open now, the front being the top; the top decides what a
    // message does. Starts holding html.
    std::forward_list<TagId> openElements;
    std::string_view titleText;  // trimmed, references not yet decoded
    // One set of anchor and image fields and one item counter for the whole
    // document: nested anchors and nested ordered lists share them.
    std::uint64_t linkStart = 0;
    std::uint64_t linkEnd = 0;
    // As written; decoded when a link or the label is made.
    std::string_view href;
    std::string_view anchorName;
    std::string_view imgSrc;
    std::string_view imgAlt;
    std::int32_t listDepth = 0;   // ul and ol elements open now
    std::int32_t itemNumber = 0;  // the last item of the current ordered list
    // The last thing flowing text produced was white space; true at the start
    // so that leading blanks are dropped.
    bool lastWasSpace = true;
    std::vector<Link> links;  // in the order their elements ended
    bool htmlOpened = false;
    bool htmlClosed = false;
    bool headOpened = false;
    bool headClosed = false;
    bool bodyOpened = false;
    bool bodyClosed = false;
    bool titleOpened = false;
    bool titleClosed = false;
    // The indent the handlers ask for. The writer gets it capped at the
    // row's width, so that deep nesting cannot make every row longer than
    // the page is wide and the text grow with the square of the input.
    std::int64_t requestedIndent = 0;
    // Bytes the links' targets and anchors may still take. Nested anchors
    // copy one href once per end tag; without a bound a small page could
    // ask for more memory than the machine has.
    std::uint64_t linkBytesLeft = 0;

    HtmlLayoutContext(RectT<int> rect, CellSize cell, std::size_t bodySize);
};

// Makes room in links for as many links as the body can make.
void reserveLinks(HtmlLayoutContext& context, std::string_view body);

bool isOnTop(const HtmlLayoutContext& context, TagId id);
void pushElement(HtmlLayoutContext& context, TagId id);
// Removes the top element; the caller handles that element.
void popElement(HtmlLayoutContext& context);

void setIndent(HtmlLayoutContext& context, std::int64_t indent);
void addIndent(HtmlLayoutContext& context, std::int64_t delta);

// Records a link with the two views, their references decoded. Throws
// std::bad_alloc, which the layout shows like any exhaustion of memory, when
// the links would hold more bytes than allowed.
void addLink(HtmlLayoutContext& context, std::uint64_t start, std::uint64_t end,
             std::string_view target, std::string_view anchor);

}  // namespace quillmoss
