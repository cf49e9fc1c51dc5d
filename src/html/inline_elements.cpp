// The actions of a, img and code, and the layout of flowing text.

#include "html/inline_elements.h"

#include "doc/utf8.h"
#include "html/entity.h"

namespace quillmoss {

namespace {

// A line break in the source separates words like a blank does.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void layoutImage(HtmlLayoutContext& context) {
    LayoutWriter& writer = context.writer;
    std::uint64_t start = writer.text.size();
    writer.appendImageLabel(decodeReferences(context.imgAlt));
    addLink(context, start, writer.text.size(), context.imgSrc, {});
    // The label is a word: a blank after it is kept.
    context.lastWasSpace = false;
}

void appendWrapped(LayoutWriter& writer, char32_t c) {
    if (c >= 32) {
        writer.append(c);
    }
    if (writer.overflows(1)) {
        writer.breakLine();
    }
}

}  // namespace

void layoutText(HtmlLayoutContext& context, std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t start = i;
        if (isWhiteSpace(bytes[i])) {
            while (i < bytes.size() && isWhiteSpace(bytes[i])) {
                ++i;
            }
            if (!context.lastWasSpace) {
                context.writer.append(U' ');
                context.lastWasSpace = true;
            }
            continue;
        }
        while (i < bytes.size() && !isWhiteSpace(bytes[i])) {
            ++i;
        }
        // Decoded only now, so that a reference to a blank stays inside
        // its word: it neither wraps nor joins the blanks around it.
        std::string_view word = bytes.substr(start, i - start);
        if (word.find('&') == std::string_view::npos) {
            context.writer.appendRun(word);
        } else {
            context.writer.appendRun(decodeReferences(word));
        }
        context.lastWasSpace = false;
    }
}

void startAnchor(HtmlLayoutContext& context, TagId) {
    context.href = {};
    context.anchorName = {};
    context.linkStart = context.linkEnd = context.writer.text.size();
    pushElement(context, TagId::A);
}

void setAnchorAttribute(HtmlLayoutContext& context, std::string_view name, std::string_view value) {
    // Attribute names are case-sensitive.
    if (name == "href") {
        context.href = value;
    } else if (name == "name") {
        context.anchorName = value;
    }
}

void endAnchor(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::A) {
        context.linkEnd = context.writer.text.size();
        addLink(context, context.linkStart, context.linkEnd, context.href, context.anchorName);
        popElement(context);
    }
}

void startImage(HtmlLayoutContext& context, TagId) {
    context.imgSrc = {};
    context.imgAlt = {};
    pushElement(context, TagId::Img);
}

void setImageAttribute(HtmlLayoutContext& context, std::string_view name, std::string_view value) {
    if (name == "src") {
        context.imgSrc = value;
    } else if (name == "alt") {
        context.imgAlt = value;
    }
}

void closeImageTag(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Img) {
        layoutImage(context);
        popElement(context);
    }
}

void startCode(HtmlLayoutContext& context, TagId) {
    pushElement(context, TagId::Code);
}

void endCode(HtmlLayoutContext& context, TagId id) {
    if (id == TagId::Code) {
        popElement(context);
    }
}

void layoutCode(HtmlLayoutContext& context, std::string_view bytes) {
    LayoutWriter& writer = context.writer;
    appendWrapped(writer, U'`');
    std::string decoded = decodeReferences(bytes);
    const char* end = decoded.data() + decoded.size();
    for (const char* p = decoded.data(); p < end;) {
        char32_t c;
        p = decodeUtf8(p, end, c);
        if (c != U'\r' && c != U'\n') {
            appendWrapped(writer, c);
        }
    }
    appendWrapped(writer, U'`');
    context.lastWasSpace = false;
}

}  // namespace quillmoss
