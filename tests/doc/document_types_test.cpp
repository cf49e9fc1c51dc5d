#include "doc/document_types.h"

#include <gtest/gtest.h>

namespace quillmoss {
namespace {

TEST(ContentTypeForPath, MatchesEndingsExactly) {
    struct {
        const char* path;
        const char* type;  // null for none
    } cases[] = {
        {"notes.txt", "text/plain"},
        {"notes.TXT", nullptr},
        {"notes.htm", nullptr},
        {"page.html", "text/html"},
        {".html", "text/html"},
        {"read.me.md", "text/markdown"},
        {"cap.gmi", "text/gemini"},
        {"archive.tar.gopher", "text/gopher"},
        {"page.md?x=1", nullptr},
        {"", nullptr},
        {"txt", nullptr},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> type = contentTypeForPath(c.path);
        if (c.type) {
            EXPECT_EQ(type, std::string_view(c.type)) << c.path;
        } else {
            EXPECT_FALSE(type) << c.path;
        }
    }
}

TEST(BareMediaType, DropsParametersAndTheBlanksAround) {
    struct {
        const char* contentType;
        const char* mediaType;
    } cases[] = {
        {"text/html", "text/html"},
        {" \ttext/HTML\t ; charset=utf-8", "text/HTML"},
        {"application/x-sh;", "application/x-sh"},
        {"text/plain ;a=b;c=d", "text/plain"},
        {"te xt/plain", "te xt/plain"},
        {"; charset=utf-8", ""},
        {" \t ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bareMediaType(c.contentType), c.mediaType) << c.contentType;
    }
}

}  // namespace
}  // namespace quillmoss
