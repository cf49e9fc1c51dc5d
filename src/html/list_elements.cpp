// The start and end actions of the lists and their items.

#include "html/list_elements.h"

#include <string_view>

namespace quillmoss {

namespace {

constexpr std::string_view markerSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

void startItemRow(HtmlLayoutContext& context, std::u32string_view marker) {
    context.writer.newLine();
    for (char32_t c : marker) {
        context.writer.append(c);
    }
    addIndent(context, std::int64_t(marker.size()));
}

}  // namespace

void startList(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Ol) {
        context.itemNumber = 0;
    }
    ++context.listDepth;
    pushElement(context, id);
}

void endList(HtmlLayoutContext& context, TagId id) {
    TagId list = context.openElements.front();
    if (id == TagId::Li) {
        addIndent(context, list == TagId::Ol ? -3 : -2);
    } else if (id == list) {
        --context.listDepth;
        if (context.listDepth == 0) {
            context.writer.newLine();
        }
        popElement(context);
    }
}

void startItem(HtmlLayoutContext& context, TagId) {
    if (isOnTop(context, TagId::Ol)) {
        ++context.itemNumber;
        const char32_t marker[] = {itemMarker(context.itemNumber), U'.', U' '};
        startItemRow(context, {marker, 3});
    } else {
        startItemRow(context, U"* ");
    }
}

char32_t itemMarker(std::int32_t n) {
    if (n < 0 || std::size_t(n) >= markerSymbols.size()) {
        return U'+';
    }
    return char32_t(markerSymbols[std::size_t(n)]);
}

void startDefinitionList(HtmlLayoutContext& context, TagId) {
    pushElement(context, TagId::Dl);
}

void startDefinition(HtmlLayoutContext& context, TagId) {
    setIndent(context, 4);
    context.writer.newLine();
}

void endDefinitionList(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Dd) {
        setIndent(context, 0);
    } else if (id == TagId::Dl) {
        context.writer.newLine();
        popElement(context);
    }
}

}  // namespace quillmoss
