#include "html/block_quote.h"

#include "html/flowing_text.h"
#include "html/paragraph.h"

namespace quillmoss {

void handleBlockQuote(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            switch (lookupTag(message.name)) {
                case TagId::Blockquote:
                    context.writer.prefix = "> ";
                    context.writer.newLine();
                    pushElement(context, TagId::Blockquote);
                    break;
                case TagId::Br:
                    context.writer.newLine();
                    break;
                case TagId::P:
                    handleParagraph(context, message);
                    break;
                default:
                    break;
            }
            break;
        case MessageType::EndTag:
            if (lookupTag(message.name) == TagId::Blockquote) {
                context.writer.prefix.clear();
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
