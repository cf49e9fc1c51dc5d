#include "html/preformatted.h"

#include "html/entity.h"

namespace quillmoss {

namespace {

void layoutPreformatted(LayoutWriter& writer, std::string_view bytes) {
    while (!bytes.empty()) {
        DecodedCharacter next = nextCharacter(bytes);
        bytes.remove_prefix(next.length);
        char32_t c = next.character;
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

}  // namespace

void handlePre(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            if (lookupTag(message.name) == TagId::Pre) {
                context.writer.breakLine();
                context.writer.appendTab();
                pushElement(context, TagId::Pre);
            }
            break;
        case MessageType::EndTag:
            if (lookupTag(message.name) == TagId::Pre) {
                context.writer.breakLine();
                popElement(context);
            }
            break;
        case MessageType::Text:
            layoutPreformatted(context.writer, message.name);
            break;
        default:
            break;
    }
}

}  // namespace quillmoss
