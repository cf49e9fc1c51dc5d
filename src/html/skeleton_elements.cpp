// The start, end and text actions of html, head, title and body.

#include "html/skeleton_elements.h"

#include "base/ascii.h"

namespace quillmoss {

namespace {

bool isHeading(TagId id) {
    return id >= TagId::H1 && id <= TagId::H6;
}

// The flags of html, head and title: set when the element's own end tag
// arrives while it is on top, which then ends it.
void endSkeleton(HtmlLayoutContext& context, TagId id, TagId own, bool& closed) {
    if (id == own) {
        closed = true;
        popElement(context);
    }
}

}  // namespace

void startHtml(HtmlLayoutContext& context, TagId) {
    context.htmlOpened = true;
}

void endHtml(HtmlLayoutContext& context, TagId id) {
    endSkeleton(context, id, TagId::Html, context.htmlClosed);
}

void startHead(HtmlLayoutContext& context, TagId) {
    context.headOpened = true;
    pushElement(context, TagId::Head);
}

void endHead(HtmlLayoutContext& context, TagId id) {
    endSkeleton(context, id, TagId::Head, context.headClosed);
}

void startTitle(HtmlLayoutContext& context, TagId) {
    context.titleOpened = true;
    pushElement(context, TagId::Title);
}

void endTitle(HtmlLayoutContext& context, TagId id) {
    endSkeleton(context, id, TagId::Title, context.titleClosed);
}

void layoutTitleText(HtmlLayoutContext& context, std::string_view bytes) {
    context.titleText = trimBlanks(bytes);
}

void startBody(HtmlLayoutContext& context, TagId) {
    context.bodyOpened = true;
    pushElement(context, TagId::Body);
}

void endBody(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Body) {
        context.bodyClosed = true;
        popElement(context);
    } else if (id == TagId::Div || isHeading(id)) {
        context.writer.newLine();
    }
}

}  // namespace quillmoss
