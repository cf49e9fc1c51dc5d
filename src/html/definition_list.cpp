#include "html/definition_list.h"

#include "html/anchor.h"
#include "html/flowing_text.h"

namespace quillmoss {

void handleDefinitionList(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            switch (lookupTag(message.name)) {
                case TagId::A:
                    handleAnchor(context, message);
                    break;
                case TagId::Dl:
                    pushElement(context, TagId::Dl);
                    break;
                case TagId::Dt:
                    context.writer.newLine();
                    break;
                case TagId::Dd:
                    setIndent(context, 4);
                    context.writer.newLine();
                    break;
                default:
                    break;
            }
            break;
        case MessageType::EndTag:
            switch (lookupTag(message.name)) {
                case TagId::Dd:
                    setIndent(context, 0);
                    break;
                case TagId::Dl:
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
