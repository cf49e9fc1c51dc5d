#include "html/body_handler.h"

#include "html/anchor.h"
#include "html/block_quote.h"
#include "html/definition_list.h"
#include "html/flowing_text.h"
#include "html/image.h"
#include "html/lists.h"
#include "html/paragraph.h"
#include "html/preformatted.h"
#include "html/table.h"

namespace quillmoss {

namespace {

int headingLevel(TagId id) {
    if (id >= TagId::H1 && id <= TagId::H6) {
        return int(id) - int(TagId::H1) + 1;
    }
    return 0;
}

void startHeading(HtmlLayoutContext& context, int level) {
    context.writer.newLine();
    for (int i = 0; i < level; ++i) {
        context.writer.append(U'#');
    }
    context.writer.append(U' ');
}

// A new row holding a space and a row of '-' two cells short of the width,
// then a new row. No wrap test, so an indent or prefix pushes it past the
// edge.
void layoutRule(HtmlLayoutContext& context) {
    std::int64_t columns = rowColumns(context);
    context.writer.newLine();
    context.writer.append(U' ');
    for (std::int64_t i = 0; i < columns - 2; ++i) {
        context.writer.append(U'-');
    }
    context.writer.newLine();
}

void handleBodyStartTag(HtmlLayoutContext& context, const Message& message) {
    TagId id = lookupTag(message.name);
    if (int level = headingLevel(id)) {
        startHeading(context, level);
        return;
    }
    switch (id) {
        case TagId::Body:
            context.bodyOpened = true;
            pushElement(context, TagId::Body);
            break;
        case TagId::Br:
        case TagId::Div:
            context.writer.newLine();
            break;
        case TagId::Hr:
            layoutRule(context);
            break;
        case TagId::A:
            handleAnchor(context, message);
            break;
        case TagId::Blockquote:
            handleBlockQuote(context, message);
            break;
        case TagId::Dl:
            handleDefinitionList(context, message);
            break;
        case TagId::Img:
            handleImage(context, message);
            break;
        case TagId::Ol:
            handleOrderedList(context, message);
            break;
        case TagId::P:
            handleParagraph(context, message);
            break;
        case TagId::Pre:
            handlePre(context, message);
            break;
        case TagId::Table:
            handleTable(context, message);
            break;
        case TagId::Ul:
            handleUnorderedList(context, message);
            break;
        default:
            break;
    }
}

void handleBodyEndTag(HtmlLayoutContext& context, const Message& message) {
    TagId id = lookupTag(message.name);
    if (id == TagId::Body) {
        context.bodyClosed = true;
        popElement(context);
    } else if (id == TagId::Div || headingLevel(id) > 0) {
        context.writer.newLine();
    }
}

}  // namespace

void handleBody(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            handleBodyStartTag(context, message);
            break;
        case MessageType::EndTag:
            handleBodyEndTag(context, message);
            break;
        case MessageType::Text:
            layoutText(context, message.name);
            break;
        default:
            break;
    }
}

}  // namespace quillmoss
