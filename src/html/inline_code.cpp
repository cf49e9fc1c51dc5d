#include "html/inline_code.h"

#include "html/entity.h"

namespace quillmoss {

namespace {

void appendWrapped(LayoutWriter& writer, char32_t c) {
    if (c >= 32) {
        writer.append(c);
    }
    if (writer.overflows(1)) {
        writer.breakLine();
    }
}

void layoutCode(HtmlLayoutContext& context, std::string_view bytes) {
    LayoutWriter& writer = context.writer;
    appendWrapped(writer, U'`');
    while (!bytes.empty()) {
        DecodedCharacter next = nextCharacter(bytes);
        bytes.remove_prefix(next.length);
        if (next.character != U'\r' && next.character != U'\n') {
            appendWrapped(writer, next.character);
        }
    }
    appendWrapped(writer, U'`');
    context.lastWasSpace = false;
}

}  // namespace

void handleCode(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            if (lookupTag(message.name) == TagId::Code) {
                pushElement(context, TagId::Code);
            }
            break;
        case MessageType::EndTag:
            if (lookupTag(message.name) == TagId::Code) {
                popElement(context);
            }
            break;
        case MessageType::Text:
            layoutCode(context, message.name);
            break;
        default:
            break;
    }
}

}  // namespace quillmoss
