// The HTML tokenizer.

#include "html/html_parser.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace quillmoss {

namespace {

// A refusal of the tokenizer: the reason, where it stood, and the input from
// there so the error page can show what it choked on.
class HtmlParserException : public std::exception {
  public:
    HtmlParserException(const char* reason, std::uint64_t index, std::string_view rest) {
        message = reason;
        message += " at index ";
        message += std::to_string(index);
        message += '\n';
        std::string_view excerpt = rest.substr(0, 80);
        message.append(excerpt.substr(0, excerpt.find_first_of("\t\n\r")));
    }

    const char* what() const noexcept override { return message.c_str(); }

  private:
    std::string message;
};

// ASCII letters and digits only: bytes of 0x80 and above never start or
// continue a name, whatever the locale.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isTagWhitespace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

HtmlParser::HtmlParser(std::string_view input, Callback callback)
    : input(input), rest(input), callback(std::move(callback)) {}

void HtmlParser::advance(std::size_t n) {
    pos += n;
    rest.remove_prefix(n);
}

void HtmlParser::deliver(MessageType type, std::string_view name, std::string_view value) {
    callback(Message{type, name, value});
}

void HtmlParser::fail(const char* reason) const {
    throw HtmlParserException(reason, pos, rest);
}

void HtmlParser::parse() {
    while (!atEnd()) {
        if (inScript) {
            skipRawText("</script>");
            inScript = false;
        } else if (inStyle) {
            skipRawText("</style>");
            inStyle = false;
        } else if (rest[0] == '<') {
            if (rest.starts_with("<!--")) {
                skipComment();
            } else if (rest.size() >= 2 && rest[1] == '?') {
                skipProcessingInstruction();
            } else if (rest.size() >= 2 && rest[1] == '!') {
                skipDeclaration();
            } else if (rest.size() >= 2 && rest[1] == '/') {
                parseEndTag();
            } else {
                parseStartTag();
            }
        } else {
            std::string_view text = rest.substr(0, rest.find('<'));
            advance(text.size());
            deliver(MessageType::Text, text);
        }
    }
}

void HtmlParser::skipRawText(std::string_view closing) {
    std::size_t at = rest.find(closing);
    if (at == std::string_view::npos) {
        // Stepping past a closing tag that is not there runs off the input.
        throw std::out_of_range("invalid string_view position");
    }
    advance(at + closing.size());
}

void HtmlParser::parseStartTag() {
    if (atEnd() || rest[0] != '<') {
        fail("bad start tag");
    }
    advance(1);
    std::string_view name = readTagName();
    deliver(MessageType::StartTag, name);
    while (!atEnd() && rest[0] != '>') {
        char c = rest[0];
        // Blanks between attributes, and the '/' of a self-closing tag, are
        // passed over.
        if (isTagWhitespace(c) || (c == '/' && rest.size() >= 2 && rest[1] == '>')) {
            advance(1);
        } else if (isNameChar(c)) {
            std::string_view attribute = readAttributeName();
            std::string_view value;
            if (!atEnd() && rest[0] == '=') {
                advance(1);
                value = readAttributeValue();
            }
            deliver(MessageType::Attribute, attribute, value);
        } else {
            fail("unexpected character");
        }
    }
    if (atEnd()) {
        fail("bad start tag");
    }
    advance(1);
    deliver(MessageType::StartTagEnd, name);
    if (name == "script") {
        inScript = true;
    } else if (name == "style") {
        inStyle = true;
    }
}

void HtmlParser::parseEndTag() {
    if (!rest.starts_with("</")) {
        fail("bad end tag");
    }
    advance(2);
    std::string_view name = readTagName();
    std::size_t close = rest.find('>');
    if (close == std::string_view::npos) {
        advance(rest.size());
        fail("bad end tag");
    }
    advance(close + 1);
    deliver(MessageType::EndTag, name);
}

void HtmlParser::skipComment() {
    if (!rest.starts_with("<!--")) {
        fail("bad comment start");
    }
    advance(4);
    std::size_t close = rest.find("-->");
    advance(close == std::string_view::npos ? rest.size() : close + 3);
}

void HtmlParser::skipDeclaration() {
    if (!rest.starts_with("<!")) {
        fail("bad tag");
    }
    advance(2);
    std::size_t close = rest.find('>');
    if (close == std::string_view::npos) {
        advance(rest.size());
        fail("bad tag");
    }
    advance(close + 1);
}

void HtmlParser::skipProcessingInstruction() {
    if (!rest.starts_with("<?")) {
        fail("bad tag");
    }
    advance(2);
    std::size_t close = rest.find("?>");
    advance(close == std::string_view::npos ? rest.size() : close + 2);
}

std::string_view HtmlParser::readTagName() {
    if (atEnd() || !isNameChar(rest[0])) {
        fail("invalid name");
    }
    std::size_t n = 1;
    while (n < rest.size() && isNameChar(rest[n])) {
        ++n;
    }
    std::string_view name = rest.substr(0, n);
    advance(n);
    return name;
}

std::string_view HtmlParser::readAttributeName() {
    if (atEnd() || !isNameChar(rest[0])) {
        fail("invalid name");
    }
    std::size_t n = 1;
    while (n < rest.size() && (isNameChar(rest[n]) || rest[n] == '-' || rest[n] == ':')) {
        ++n;
    }
    std::string_view name = rest.substr(0, n);
    advance(n);
    return name;
}

std::string_view HtmlParser::readAttributeValue() {
    if (atEnd() || rest[0] != '"') {
        fail("must use double quotes");
    }
    advance(1);
    // A quote right after a backslash does not end the value; the backslash
    // stays in it.
    std::size_t n = 0;
    while (n < rest.size() && !(rest[n] == '"' && (n == 0 || rest[n - 1] != '\\'))) {
        ++n;
    }
    if (n == rest.size()) {
        advance(n);
        fail("wrong string end");
    }
    std::string_view value = rest.substr(0, n);
    advance(n + 1);
    return value;
}

}  // namespace quillmoss
