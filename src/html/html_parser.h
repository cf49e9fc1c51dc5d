#pragma once

// The HTML tokenizer, which reports markup and text as messages.

#include <cstdint>
#include <functional>
#include <string_view>

namespace quillmoss {

enum class MessageType : std::int32_t {
    StartTag = 0,     // a start tag's name was read; name holds it
    StartTagEnd = 1,  // the start tag was closed by '>' or "/>"; name holds its name again
    EndTag = 2,       // an end tag was read up to its '>'; name holds its name
    Attribute = 3,    // name and value (without quotes; empty when there is no '=')
    Text = 4,         // name holds the raw run between markup, never empty
};

// One event of the tokenizer. The views point into the parser's input and
// stay valid for as long as that input does; a callback copies what it keeps
// beyond it.
struct Message {
    MessageType type = MessageType::Text;
    std::string_view name;
    std::string_view value;
};

// A strict single-pass tokenizer. It reports markup and text in document
// order to the callback and builds nothing. The dialect: attribute values only
// in double quotes, no bare '<' in text, tag names of ASCII letters and
// digits, script and style contents skipped up to their exact lower-case
// closing tag. Names are reported as written, references are left alone.
class HtmlParser {
  public:
    using Callback = std::function<void(const Message&)>;

    HtmlParser(std::string_view input, Callback callback);

    // Delivers every message of the input. Throws a std::exception at the
    // first byte it refuses, its what() being the reason, " at index ", the
    // index, a LF and at most 80 bytes of the input from there (stopping
    // before a TAB, LF or CR). A script or style element that is never closed
    // throws std::out_of_range with "invalid string_view position". What the
    // callback throws passes through.
    void parse();

  private:
    void parseStartTag();
    void parseEndTag();
    void skipComment();
    void skipDeclaration();
    void skipProcessingInstruction();
    // Skips raw text up to and past `closing`.
    void skipRawText(std::string_view closing);
    std::string_view readTagName();
    std::string_view readAttributeName();
    std::string_view readAttributeValue();

    bool atEnd() const { return pos == input.size(); }
    void advance(std::size_t n);
    void deliver(MessageType type, std::string_view name, std::string_view value = {});
    [[noreturn]] void fail(const char* reason) const;

    std::string_view input;
    std::string_view rest;  // always input.substr(pos)
    std::uint64_t pos = 0;
    bool inScript = false;
    bool inStyle = false;
    Callback callback;
};

}  // namespace quillmoss
