#include "html/table.h"

#include "html/anchor.h"
#include "html/flowing_text.h"

namespace quillmoss {

void handleTable(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            switch (lookupTag(message.name)) {
                case TagId::A:
                    handleAnchor(context, message);
                    break;
                case TagId::Table:
                    context.writer.newLine();
                    pushElement(context, TagId::Table);
                    break;
                case TagId::Td:
                    context.writer.newLine();
                    break;
                default:
                    break;
            }
            break;
        case MessageType::EndTag:
            switch (lookupTag(message.name)) {
                case TagId::Td:
                    context.writer.newLine();
                    break;
                case TagId::Table:
                    context.writer.newLine();
                    popElement(context);
                    break;
                default:
                    break;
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
