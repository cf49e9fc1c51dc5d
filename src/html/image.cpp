#include "html/image.h"

namespace quillmoss {

namespace {

void layoutImage(HtmlLayoutContext& context) {
    LayoutWriter& writer = context.writer;
    std::uint64_t start = writer.text.size();
    for (char32_t c : std::u32string_view(U"[IMG")) {
        writer.append(c);
    }
    if (!context.imgAlt.empty()) {
        writer.append(U':');
        writer.appendWordsPlain(context.imgAlt);
    }
    writer.append(U']');
    addLink(context, start, writer.text.size(), context.imgSrc, {});
}

}  // namespace

void handleImage(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            if (lookupTag(message.name) == TagId::Img) {
                context.imgSrc = {};
                context.imgAlt = {};
                pushElement(context, TagId::Img);
            }
            break;
        case MessageType::Attribute:
            if (message.name == "src") {
                context.imgSrc = message.value;
            } else if (message.name == "alt") {
                context.imgAlt = message.value;
            }
            break;
        case MessageType::StartTagEnd:
            if (lookupTag(message.name) == TagId::Img) {
                layoutImage(context);
                popElement(context);
            }
            break;
        default:
            break;
    }
}

}  // namespace quillmoss
