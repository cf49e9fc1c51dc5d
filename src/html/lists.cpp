#include "html/lists.h"

#include "html/anchor.h"
#include "html/flowing_text.h"

namespace quillmoss {

namespace {

constexpr std::string_view markerSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

void openList(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Ol) {
        context.itemNumber = 0;
    }
    ++context.listDepth;
    pushElement(context, id);
}

void closeList(HtmlLayoutContext& context) {
    --context.listDepth;
    if (context.listDepth == 0) {
        context.writer.newLine();
    }
    popElement(context);
}

void startItem(HtmlLayoutContext& context, std::u32string_view marker) {
    context.writer.newLine();
    for (char32_t c : marker) {
        context.writer.append(c);
    }
    addIndent(context, std::int64_t(marker.size()));
}

// What both kinds of list do with a message; `id` is the list on top.
void handleList(HtmlLayoutContext& context, const Message& message, TagId id) {
    std::int64_t markerWidth = id == TagId::Ol ? 3 : 2;
    switch (message.type) {
        case MessageType::StartTag:
            switch (lookupTag(message.name)) {
                case TagId::A:
                    handleAnchor(context, message);
                    break;
                case TagId::Br:
                    context.writer.newLine();
                    break;
                case TagId::Li:
                    if (id == TagId::Ol) {
                        ++context.itemNumber;
                        const char32_t marker[] = {itemMarker(context.itemNumber), U'.', U' '};
                        startItem(context, {marker, 3});
                    } else {
                        startItem(context, U"* ");
                    }
                    break;
                case TagId::Ul:
                    openList(context, TagId::Ul);
                    break;
                case TagId::Ol:
                    openList(context, TagId::Ol);
                    break;
                default:
                    break;
            }
            break;
        case MessageType::EndTag: {
            TagId end = lookupTag(message.name);
            if (end == TagId::Li) {
                addIndent(context, -markerWidth);
            } else if (end == id) {
                closeList(context);
            }
            break;
        }
        case MessageType::Text:
            layoutText(context, message.name);
            break;
        default:
            break;
    }
}

}  // namespace

char32_t itemMarker(std::int32_t n) {
    if (n < 0 || std::size_t(n) >= markerSymbols.size()) {
        return U'+';
    }
    return char32_t(markerSymbols[std::size_t(n)]);
}

void handleUnorderedList(HtmlLayoutContext& context, const Message& message) {
    handleList(context, message, TagId::Ul);
}

void handleOrderedList(HtmlLayoutContext& context, const Message& message) {
    handleList(context, message, TagId::Ol);
}

}  // namespace quillmoss
