#include "net/gemini_header.h"

#include <gtest/gtest.h>

#include <string>

#include "net/gemini_url.h"

namespace quillmoss {
namespace {

TEST(GeminiHeader, ParsesStatusAndMeta) {
    struct Case {
        std::string line;
        int status;  // 0: refused
        std::string meta;
    } cases[] = {
        {"20 text/gemini", 20, "text/gemini"},
        {"20", 20, ""},
        {"20 ", 20, ""},
        {"10 What is your name?", 10, "What is your name?"},
        {"31 gemini://example.org/a b", 31, "gemini://example.org/a b"},
        {"59  two spaces", 59, " two spaces"},
        {"69 x", 69, "x"},
        {"12 unknown but in range", 12, "unknown but in range"},
        {"20 " + std::string(1024, 'm'), 20, std::string(1024, 'm')},
        {"20 " + std::string(1025, 'm'), 0, ""},
        {"", 0, ""},
        {"2", 0, ""},
        {"2 text/gemini", 0, ""},
        {"200 text/gemini", 0, ""},
        {"20text/gemini", 0, ""},
        {"20\ttext/gemini", 0, ""},
        {"00 zero", 0, ""},
        {"70 seven", 0, ""},
        {"90 nine", 0, ""},
        {"a0 letters", 0, ""},
        {" 20 text/gemini", 0, ""},
        {"20 text/gemini\r", 0, ""},
        {"20 a\nb", 0, ""},
        {std::string("20 a\0b", 6), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<GeminiHeader> header = parseGeminiHeader(c.line);
        if (c.status == 0) {
            EXPECT_FALSE(header);
            continue;
        }
        ASSERT_TRUE(header);
        EXPECT_EQ(header->status, c.status);
        EXPECT_EQ(header->meta, c.meta);
    }
}

TEST(GeminiHeader, StatusKindComesFromTheFirstDigit) {
    struct Case {
        int status;
        GeminiStatusKind kind;
    } cases[] = {
        {10, GeminiStatusKind::input},
        {11, GeminiStatusKind::input},
        {20, GeminiStatusKind::success},
        {29, GeminiStatusKind::success},
        {30, GeminiStatusKind::redirect},
        {31, GeminiStatusKind::redirect},
        {44, GeminiStatusKind::temporaryFailure},
        {51, GeminiStatusKind::permanentFailure},
        {59, GeminiStatusKind::permanentFailure},
        {60, GeminiStatusKind::clientCertificate},
        {62, GeminiStatusKind::clientCertificate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(geminiStatusKind(c.status), c.kind);
    }
}

TEST(GeminiHeader, MediaTypeOfASuccessMeta) {
    struct Case {
        const char* meta;
        const char* mediaType;
    } cases[] = {
        {"", "text/gemini"},
        {"   ", "text/gemini"},
        {"; lang=en", "text/gemini"},
        {"text/gemini", "text/gemini"},
        {"text/gemini; lang=en", "text/gemini"},
        {"text/gemini;charset=utf-8", "text/gemini"},
        {"Text/Plain; charset=ISO-8859-1", "text/plain"},
        {"text/plain; charset=us-ascii", "text/plain"},
        {" text/markdown ", "text/markdown"},
        {"image/png", "image/png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meta);
        EXPECT_EQ(geminiMediaType(c.meta), c.mediaType);
    }
}

TEST(GeminiUrl, PartsOfAnAddress) {
    struct Case {
        const char* url;
        const char* hostPort;  // null: refused
        const char* request;
    } cases[] = {
        {"gemini://example.org/", "example.org:1965", "gemini://example.org/"},
        {"gemini://example.org", "example.org:1965", "gemini://example.org"},
        {"GEMINI://Example.ORG:1966/a?q#part", "example.org:1966", "GEMINI://Example.ORG:1966/a?q"},
        {"gemini://[::1]:7000/x", "[::1]:7000", "gemini://[::1]:7000/x"},
        {"gemini://user@example.org/", nullptr, nullptr},
        {"gemini:///path", nullptr, nullptr},
        {"gemini:/example.org/", nullptr, nullptr},
        {"https://example.org/", nullptr, nullptr},
        {"gemini://example.org/a b", nullptr, nullptr},
        {"gemini://example.org/\r\nx", nullptr, nullptr},
        {"example.org/page", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<GeminiAddress> address = parseGeminiUrl(c.url);
        if (!c.hostPort) {
            EXPECT_FALSE(address);
            continue;
        }
        ASSERT_TRUE(address);
        EXPECT_EQ(address->hostPort(), c.hostPort);
        EXPECT_EQ(address->request, c.request);
    }
}

TEST(GeminiUrl, RedirectTargetsResolveAgainstTheAnswer) {
    struct Case {
        const char* target;
        const char* resolved;
    } cases[] = {
        {"/b", "gemini://example.org/b"},
        {"c", "gemini://example.org/dir/c"},
        {"../up", "gemini://example.org/up"},
        {"gemini://other.example/", "gemini://other.example/"},
        {"//other.example/x", "gemini://other.example/x"},
        {"https://example.org/", "https://example.org/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(resolveGeminiTarget("gemini://example.org/dir/page", c.target), c.resolved);
    }
    EXPECT_EQ(normalGeminiUrl("gemini://Example.org"), normalGeminiUrl("gemini://example.org/"));
}

}  // namespace
}  // namespace quillmoss
