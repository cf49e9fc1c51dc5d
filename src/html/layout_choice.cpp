#include "html/layout_choice.h"

#include "doc/gemini.h"
#include "doc/gopher_menu.h"
#include "doc/markdown.h"
#include "doc/plain_text.h"
#include "html/html_layout.h"

namespace quillmoss {

namespace {

struct LayoutChoice {
    std::string_view contentType;
    std::string_view ending;
    LayoutFunction layout;
    bool prefix = false;  // the content type only has to begin with contentType
};

// Tested in this order, by content type and then by ending.
constexpr LayoutChoice layoutChoices[] = {
    {"text/plain", ".txt", layoutPlainText},      {"text/html", ".html", layoutHtml, true},
    {"text/markdown", ".md", layoutMarkdown},     {"text/gemini", ".gmi", layoutGemini},
    {"text/gopher", ".gopher", layoutGopherMenu},
};

}  // namespace

LayoutFunction chooseLayout(std::string_view contentType, std::string_view url) {
    for (const LayoutChoice& choice : layoutChoices) {
        if (choice.prefix ? contentType.starts_with(choice.contentType)
                          : contentType == choice.contentType) {
            return choice.layout;
        }
    }
    for (const LayoutChoice& choice : layoutChoices) {
        if (url.ends_with(choice.ending)) {
            return choice.layout;
        }
    }
    return nullptr;
}

}  // namespace quillmoss
