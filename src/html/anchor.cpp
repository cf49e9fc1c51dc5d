#include "html/anchor.h"

#include "html/flowing_text.h"
#include "html/image.h"

namespace quillmoss {

void handleAnchor(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            switch (lookupTag(message.name)) {
                case TagId::A:
                    context.href = {};
                    context.anchorName = {};
                    context.linkStart = context.linkEnd = context.writer.text.size();
                    pushElement(context, TagId::A);
                    break;
                case TagId::Img:
                    handleImage(context, message);
                    break;
                default:
                    break;
            }
            break;
        case MessageType::Attribute:
            // Attribute names are case-sensitive.
            if (message.name == "href") {
                context.href = message.value;
            } else if (message.name == "name") {
                context.anchorName = message.value;
            }
            break;
        case MessageType::EndTag:
            if (lookupTag(message.name) == TagId::A) {
                context.linkEnd = context.writer.text.size();
                addLink(context, context.linkStart, context.linkEnd, context.href,
                        context.anchorName);
                popElement(context);
            }
            break;
        case MessageType::Text:
            layoutText(context, message.name);
            break;
        default:
            break;
    }
}

}  // namespace quillmoss
