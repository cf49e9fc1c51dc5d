// The HTML tokenizer on its own, then the whole HTML layout, on the same
// bytes at any geometry.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz_input.h"
#include "html/html_layout.h"
#include "html/html_parser.h"
#include "layout_target.h"

namespace quillmoss::fuzz {
namespace {

bool within(std::string_view view, std::string_view input) {
    return view.empty() || (view.data() >= input.data() &&
                            view.data() + view.size() <= input.data() + input.size());
}

// The tokenizer hands out views into its input and moves forward only: each
// message starts at or after the one before it.
void tokenize(std::string_view input) {
    const char* last = input.data();
    HtmlParser parser(input, [&](const Message& m) {
        FUZZ_CHECK(within(m.name, input) && within(m.value, input));
        FUZZ_CHECK(m.type == MessageType::Attribute || !m.name.empty());
        FUZZ_CHECK(m.value.empty() || m.type == MessageType::Attribute);
        if (!m.name.empty()) {
            FUZZ_CHECK(m.name.data() >= last || m.type == MessageType::StartTagEnd);
            last = m.name.data();
        }
    });
    try {
        parser.parse();
    } catch (const std::exception&) {
        // A refusal is an answer too; the layout shows it as the error page.
    }
}

}  // namespace
}  // namespace quillmoss::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = quillmoss::fuzz::asText(data, size);
    quillmoss::fuzz::tokenize(input.substr(std::min<std::size_t>(4, input.size())));
    quillmoss::fuzz::runLayout(data, size, quillmoss::layoutHtml, true);
    return 0;
}
