// The start, end and text actions of the block elements.

#include "html/block_elements.h"

#include "base/utf8.h"
#include "html/entity.h"

namespace quillmoss {

void startRow(HtmlLayoutContext& context, TagId) {
    context.writer.newLine();
}

void startHeading(HtmlLayoutContext& context, TagId id) {
    int level = int(id) - int(TagId::H1) + 1;
    context.writer.newLine();
    for (int i = 0; i < level; ++i) {
        context.writer.append(U'#');
    }
    context.writer.append(U' ');
}

void layoutRule(HtmlLayoutContext& context, TagId) {
    context.writer.newLine();
    context.writer.appendRule();
    context.writer.newLine();
}

void startParagraph(HtmlLayoutContext& context, TagId) {
    // Neither nested nor implicitly closed by another p.
    if (!isOnTop(context, TagId::P)) {
        context.writer.newLine();
        pushElement(context, TagId::P);
    }
}

void endParagraph(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::P) {
        context.writer.newLine();
        popElement(context);
    }
}

void startBlockQuote(HtmlLayoutContext& context, TagId) {
    context.writer.prefix = "> ";
    context.writer.newLine();
    pushElement(context, TagId::Blockquote);
}

void endBlockQuote(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Blockquote) {
        context.writer.prefix.clear();
        context.writer.newLine();
        popElement(context);
    }
}

void startPre(HtmlLayoutContext& context, TagId) {
    context.writer.breakLine();
    context.writer.appendTab();
    pushElement(context, TagId::Pre);
}

void endPre(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Pre) {
        context.writer.breakLine();
        popElement(context);
    }
}

void layoutPreformatted(HtmlLayoutContext& context, std::string_view bytes) {
    LayoutWriter& writer = context.writer;
    std::string decoded = decodeReferences(bytes);
    const char* end = decoded.data() + decoded.size();
    for (const char* p = decoded.data(); p < end;) {
        char32_t c;
        p = nextCodePoint(p, end, c);
        if (c == U'\n') {
            writer.breakLine();
            writer.appendTab();
        } else if (c == U'\t') {
            writer.appendTab();
        } else if (c >= 32) {
            writer.append(c);
        }
        if (writer.overflows(1)) {
            writer.breakLine();
        }
    }
}

void startTable(HtmlLayoutContext& context, TagId) {
    context.writer.newLine();
    pushElement(context, TagId::Table);
}

void endTable(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Td || id == TagId::Th) {
        context.writer.newLine();
    } else if (id == TagId::Table) {
        context.writer.newLine();
        popElement(context);
    }
}

}  // namespace quillmoss
