// The element table, which says for every tag what its element does, and the
// dispatch of messages through it.

#include "html/element_table.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "html/block_elements.h"
#include "html/inline_elements.h"
#include "html/list_elements.h"
#include "html/skeleton_elements.h"

namespace quillmoss {

namespace {

// Element ids as bits: bit i stands for id i.
using TagSet = std::uint32_t;
static_assert(int(TagId::Th) < 32, "every id needs a bit");

constexpr TagSet tags(std::initializer_list<TagId> ids) {
    TagSet set = 0;
    for (TagId id : ids) {
        set |= TagSet(1) << int(id);
    }
    return set;
}

constexpr bool contains(TagSet set, TagId id) {
    return (set >> int(id) & 1) != 0;
}

using TagAction = void (*)(HtmlLayoutContext&, TagId);
using TextAction = void (*)(HtmlLayoutContext&, std::string_view);
using AttributeAction = void (*)(HtmlLayoutContext&, std::string_view, std::string_view);

// What an element does. `start` acts on the element's own start tag when the
// element on top takes it; all the rest acts while the element is on top.
// A missing action ignores the message.
struct ElementHandler {
    TagAction start = nullptr;
    TagSet takes = 0;  // the start tags handed to the start action of their own entry
    TextAction text = nullptr;
    TagAction end = nullptr;  // any end tag, which it compares with what it closes
    AttributeAction attribute = nullptr;
    TagAction startTagEnd = nullptr;
};

struct TableRow {
    TagId id;
    ElementHandler handler;
};

constexpr TagSet headings =
    tags({TagId::H1, TagId::H2, TagId::H3, TagId::H4, TagId::H5, TagId::H6});

constexpr TagSet bodyTakes =
    headings |
    tags({TagId::A, TagId::Blockquote, TagId::Body, TagId::Br, TagId::Div, TagId::Dl, TagId::Hr,
          TagId::Img, TagId::Ol, TagId::P, TagId::Pre, TagId::Table, TagId::Ul});

constexpr ElementHandler listHandler = {
    .start = startList,
    .takes = tags({TagId::A, TagId::Br, TagId::Li, TagId::Ol, TagId::Ul}),
    .text = layoutText,
    .end = endList,
};

// Only the elements that are ever pushed have more than a start action; the
// tags missing here (script, tr and unknown names) do nothing anywhere.
constexpr TableRow tableRows[] = {
    {TagId::Html,
     {.start = startHtml,
      .takes = tags({TagId::Body, TagId::Head, TagId::Html}),
      .text = layoutText,
      .end = endHtml}},
    {TagId::Head, {.start = startHead, .takes = tags({TagId::Head, TagId::Title}), .end = endHead}},
    {TagId::Title,
     {.start = startTitle,
      .takes = tags({TagId::Title}),
      .text = layoutTitleText,
      .end = endTitle}},
    {TagId::Body, {.start = startBody, .takes = bodyTakes, .text = layoutText, .end = endBody}},
    {TagId::P,
     {.start = startParagraph,
      .takes = tags({TagId::A, TagId::Br, TagId::Code, TagId::Img, TagId::P}),
      .text = layoutText,
      .end = endParagraph}},
    {TagId::Blockquote,
     {.start = startBlockQuote,
      .takes = tags({TagId::Blockquote, TagId::Br, TagId::P}),
      .text = layoutText,
      .end = endBlockQuote}},
    {TagId::Pre,
     {.start = startPre, .takes = tags({TagId::Pre}), .text = layoutPreformatted, .end = endPre}},
    {TagId::Table,
     {.start = startTable,
      .takes = tags({TagId::A, TagId::Table, TagId::Td, TagId::Th}),
      .text = layoutText,
      .end = endTable}},
    {TagId::Ul, listHandler},
    {TagId::Ol, listHandler},
    {TagId::Dl,
     {.start = startDefinitionList,
      .takes = tags({TagId::A, TagId::Dd, TagId::Dl, TagId::Dt}),
      .text = layoutText,
      .end = endDefinitionList}},
    {TagId::A,
     {.start = startAnchor,
      .takes = tags({TagId::A, TagId::Img}),
      .text = layoutText,
      .end = endAnchor,
      .attribute = setAnchorAttribute}},
    {TagId::Img,
     {.start = startImage, .attribute = setImageAttribute, .startTagEnd = closeImageTag}},
    {TagId::Code,
     {.start = startCode, .takes = tags({TagId::Code}), .text = layoutCode, .end = endCode}},
    {TagId::Br, {.start = startRow}},
    {TagId::Div, {.start = startRow}},
    {TagId::Td, {.start = startRow}},
    {TagId::Th, {.start = startRow}},
    {TagId::Dt, {.start = startRow}},
    {TagId::Dd, {.start = startDefinition}},
    {TagId::Li, {.start = startItem}},
    {TagId::Hr, {.start = layoutRule}},
    {TagId::H1, {.start = startHeading}},
    {TagId::H2, {.start = startHeading}},
    {TagId::H3, {.start = startHeading}},
    {TagId::H4, {.start = startHeading}},
    {TagId::H5, {.start = startHeading}},
    {TagId::H6, {.start = startHeading}},
};

constexpr std::size_t tagCount = std::size_t(TagId::Th) + 1;

constexpr std::array<ElementHandler, tagCount> elementHandlers = [] {
    std::array<ElementHandler, tagCount> handlers{};
    for (const TableRow& row : tableRows) {
        handlers[std::size_t(row.id)] = row.handler;
    }
    return handlers;
}();

// A start tag that an element takes must have an action of its own.
constexpr bool everyTakenTagStarts() {
    for (const ElementHandler& handler : elementHandlers) {
        for (std::size_t id = 0; id < tagCount; ++id) {
            if (contains(handler.takes, TagId(id)) && !elementHandlers[id].start) {
                return false;
            }
        }
    }
    return true;
}
// GCC cannot compare a function's address with null in a constant
// expression when AddressSanitizer instruments the build; every other build
// checks it.
#ifndef __SANITIZE_ADDRESS__
static_assert(everyTakenTagStarts());
#endif

// A tag given twice would lose its first row without a word.
constexpr bool everyTagHasOneRow() {
    for (std::size_t i = 0; i < std::size(tableRows); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (tableRows[i].id == tableRows[j].id) {
                return false;
            }
        }
    }
    return true;
}
static_assert(everyTagHasOneRow());

}  // namespace

void dispatchMessage(HtmlLayoutContext& context, const Message& message) {
    if (context.openElements.empty()) {
        return;
    }
    const ElementHandler& top = elementHandlers[std::size_t(context.openElements.front())];
    switch (message.type) {
        case MessageType::StartTag: {
            TagId id = lookupTag(message.name);
            if (contains(top.takes, id)) {
                elementHandlers[std::size_t(id)].start(context, id);
            }
            break;
        }
        case MessageType::StartTagEnd:
            if (top.startTagEnd) {
                top.startTagEnd(context, lookupTag(message.name));
            }
            break;
        case MessageType::EndTag:
            if (top.end) {
                top.end(context, lookupTag(message.name));
            }
            break;
        case MessageType::Attribute:
            if (top.attribute) {
                top.attribute(context, message.name, message.value);
            }
            break;
        case MessageType::Text:
            if (top.text) {
                top.text(context, message.name);
            }
            break;
    }
}

}  // namespace quillmoss
