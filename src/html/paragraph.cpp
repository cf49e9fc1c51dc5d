#include "html/paragraph.h"

#include "html/anchor.h"
#include "html/flowing_text.h"
#include "html/image.h"
#include "html/inline_code.h"

namespace quillmoss {

void handleParagraph(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            switch (lookupTag(message.name)) {
                case TagId::A:
                    handleAnchor(context, message);
                    break;
                case TagId::Br:
                    context.writer.newLine();
                    break;
                case TagId::Code:
                    handleCode(context, message);
                    break;
                case TagId::Img:
                    handleImage(context, message);
                    break;
                case TagId::P:
                    // Neither nested nor implicitly closed by another p.
                    if (!isOnTop(context, TagId::P)) {
                        context.writer.newLine();
                        pushElement(context, TagId::P);
                    }
                    break;
                default:
                    break;
            }
            break;
        case MessageType::EndTag:
            if (lookupTag(message.name) == TagId::P) {
                context.writer.newLine();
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
