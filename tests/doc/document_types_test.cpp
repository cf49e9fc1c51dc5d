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

}  // namespace
}  // namespace quillmoss
