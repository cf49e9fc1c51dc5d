#include "html/skeleton_handlers.h"

#include "html/body_handler.h"
#include "html/flowing_text.h"

namespace quillmoss {

namespace {

std::string_view trimWhitespace(std::string_view text) {
    constexpr std::string_view whitespace = " \t\r\n";
    std::size_t first = text.find_first_not_of(whitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

}  // namespace

void handleHtml(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            switch (lookupTag(message.name)) {
                case TagId::Body:
                    handleBody(context, message);
                    break;
                case TagId::Head:
                    handleHead(context, message);
                    break;
                case TagId::Html:
                    context.htmlOpened = true;
                    break;
                default:
                    break;
            }
            break;
        case MessageType::EndTag:
            if (lookupTag(message.name) == TagId::Html) {
                context.htmlClosed = true;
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

void handleHead(HtmlLayoutContext& context, const Message& message) {
    if (message.type == MessageType::StartTag) {
        switch (lookupTag(message.name)) {
            case TagId::Head:
                context.headOpened = true;
                pushElement(context, TagId::Head);
                break;
            case TagId::Title:
                handleTitle(context, message);
                break;
            default:
                break;
        }
    } else if (message.type == MessageType::EndTag && lookupTag(message.name) == TagId::Head) {
        context.headClosed = true;
        popElement(context);
    }
}

void handleTitle(HtmlLayoutContext& context, const Message& message) {
    switch (message.type) {
        case MessageType::StartTag:
            if (lookupTag(message.name) == TagId::Title) {
                context.titleOpened = true;
                pushElement(context, TagId::Title);
            }
            break;
        case MessageType::EndTag:
            if (lookupTag(message.name) == TagId::Title) {
                context.titleClosed = true;
                popElement(context);
            }
            break;
        case MessageType::Text:
            context.titleText = trimWhitespace(message.name);
            break;
        default:
            break;
    }
}

}  // namespace quillmoss
