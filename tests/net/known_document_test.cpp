#include "net/fetch.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmoss {
namespace {

TEST(KnownDocument, TypePrefixOrAddressEnding) {
    struct Case {
        const char* url;
        const char* contentType;
        bool known;
    } cases[] = {
        {"http://h/x", "text/html; charset=utf-8", true},
        {"http://h/x", "text/gemini", true},
        {"http://h/x", "TEXT/HTML", false},
        {"http://h/x.html", "TEXT/HTML", true},
        {"http://h/x", " text/plain", false},
        {"http://h/x.gopher", "", true},
        {"http://h/x.md?raw", "", false},  // the whole address must end so
        {"http://h/x.txt#f", "", false},
        {"http://h/x.HTML", "application/pdf", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isKnownDocument(c.url, c.contentType), c.known)
            << c.url << " as " << c.contentType;
    }
}

TEST(PageBody, AcceptsChunksUpToTheLimitExactly) {
    PageBody body(10);
    std::string chunk = "abcdef";
    EXPECT_EQ(appendBodyChunk(chunk.data(), 1, 6, &body), 6u);
    EXPECT_EQ(appendBodyChunk(chunk.data(), 2, 2, &body), 4u);
    EXPECT_EQ(body.bytes, "abcdefabcd");
    EXPECT_EQ(appendBodyChunk(chunk.data(), 1, 1, &body), 0u);  // one over aborts
    EXPECT_EQ(body.bytes, "abcdefabcd");
    EXPECT_GE(body.bytes.capacity(), 10u);
}

}  // namespace
}  // namespace quillmoss
