#include "html/layout_choice.h"

#include <gtest/gtest.h>

#include "doc/plain_text.h"
#include "html/html_layout.h"

namespace quillmoss {
namespace {

TEST(ChooseLayout, ByContentTypeThenByEnding) {
    struct {
        const char* contentType;
        const char* url;
        bool plainText;
    } cases[] = {
        {"text/plain", "http://h/page", true},
        {"text/plain; charset=utf-8", "http://h/page", false},  // parameters make it no match
        {"text/plain; charset=utf-8", "http://h/page.txt", true},
        {"", "notes.txt", true},
        {"", "notes.TXT", false},
        {"text/plain ", "x", false},
        {"", "notes.txt?x=1", false},
        {"application/octet-stream", "a.txt", true},
    };
    for (const auto& c : cases) {
        LayoutFunction layout = chooseLayout(c.contentType, c.url);
        EXPECT_EQ(layout == &layoutPlainText, c.plainText) << c.contentType << " " << c.url;
    }
}

TEST(ChooseLayout, HtmlByTypePrefixOrByEnding) {
    struct {
        const char* contentType;
        const char* url;
        LayoutFunction layout;
    } cases[] = {
        {"text/html", "http://h/", layoutHtml},
        {"text/html; charset=iso-8859-1", "http://h/", layoutHtml},
        {"text/htmlx", "http://h/", layoutHtml},  // only a prefix is asked for
        {"TEXT/HTML", "http://h/", nullptr},
        {" text/html", "http://h/", nullptr},
        {"", "page.html", layoutHtml},
        {"application/octet-stream", "http://h/page.html", layoutHtml},
        {"", "page.htm", nullptr},
        {"", "page.HTML", nullptr},
        {"", "page.html?x=1", nullptr},
        {"text/plain", "page.html", layoutPlainText},  // the type wins
        {"text/html", "notes.txt", layoutHtml},
        {"text/plain; charset=utf-8", "page.html", layoutHtml},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseLayout(c.contentType, c.url), c.layout) << c.contentType << " " << c.url;
    }
}

}  // namespace
}  // namespace quillmoss
