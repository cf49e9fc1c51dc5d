#include "html/tag_table.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmoss {
namespace {

TEST(LookupTag, NumbersTheKnownNamesInTableOrder) {
    const char* names[] = {"a",     "blockquote", "body",  "br", "code", "dd", "div", "dl",
                           "dt",    "h1",         "h2",    "h3", "h4",   "h5", "h6",  "head",
                           "hr",    "html",       "img",   "li", "ol",   "p",  "pre", "script",
                           "table", "td",         "title", "tr", "ul",   "th"};
    int id = 1;
    for (const char* name : names) {
        EXPECT_EQ(lookupTag(name), TagId(id)) << name;
        ++id;
    }
}

TEST(LookupTag, IgnoresCaseAndNeedsTheWholeName) {
    struct {
        const char* name;
        TagId id;
    } cases[] = {
        {"BODY", TagId::Body},    {"BlockQuote", TagId::Blockquote},
        {"H6", TagId::H6},        {"style", TagId::Unknown},
        {"span", TagId::Unknown}, {"h7", TagId::Unknown},
        {"b", TagId::Unknown},    {"bodyx", TagId::Unknown},
        {"", TagId::Unknown},     {"\xC1", TagId::Unknown},
        {"TH", TagId::Th},        {"thead", TagId::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookupTag(c.name), c.id) << c.name;
    }
}

}  // namespace
}  // namespace quillmoss
