#include "net/url.h"

#include <gtest/gtest.h>

#include "nav/page_state.h"

namespace quillmoss {
namespace {

TEST(Url, SupportedSchemesAreExactlyTheFivePageSchemes) {
    struct Case {
        const char* url;
        bool supported;
    } cases[] = {
        {"http://h/", true},           {"https://h/a?b#c", true},
        {"gopher://h/1/x", true},      {"gophers://h/", true},
        {"ftp://h/", false},           {"file:///etc/passwd", false},
        {"notes.txt", false},          {"", false},
        {"/home/me/page.html", false}, {"http://bad host/", false},
        {"dict://h/x", false},         {"gemini://h/a?b#c", true},
        {"GEMINI://h/", true},         {"gemini://bad host/", false},
        {"geminis://h/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSupportedUrl(c.url), c.supported) << c.url;
    }
}

TEST(Url, SchemeFailsWithoutChangingItsResult) {
    std::string scheme = "kept";
    EXPECT_FALSE(urlScheme("notes.txt", scheme));
    EXPECT_EQ(scheme, "kept");
    EXPECT_TRUE(urlScheme("gophers://h/", scheme));
    EXPECT_EQ(scheme, "gophers");
}

TEST(Url, PathKeepsEscapesAndIsSlashForNone) {
    std::string path;
    EXPECT_TRUE(urlPath("http://h", path));
    EXPECT_EQ(path, "/");
    EXPECT_TRUE(urlPath("gopher://h/0/a%20b.txt?q#f", path));
    EXPECT_EQ(path, "/0/a%20b.txt");
    path = "kept";
    EXPECT_TRUE(urlPath("not a url", path));
    EXPECT_EQ(path, "kept");
}

TEST(Url, FileNameIsTheLastPathSegmentAsWritten) {
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://h/dir/file.zip", "file.zip"},
        {"http://h/dir/", ""},
        {"http://h", ""},
        {"http://h/a%20b.txt", "a%20b.txt"},
        {"http://h/report.pdf?x=/y", "report.pdf"},
        {"not a url", ""},
    };
    for (const Case& c : cases) {
        std::string name = "stale";
        EXPECT_TRUE(urlFileName(c.url, name));
        EXPECT_EQ(name, c.name) << c.url;
    }
}

TEST(Url, ResolvesLinksAgainstAnHttpPage) {
    pageState.url = "http://h/a/b.html?q=1#top";
    EXPECT_EQ(resolveUrl("c.html"), "http://h/a/c.html");
    EXPECT_EQ(resolveUrl("/x"), "http://h/x");
    EXPECT_EQ(resolveUrl("../up.txt"), "http://h/up.txt");
    EXPECT_EQ(resolveUrl("#part2"), "http://h/a/b.html?q=1#part2");  // the same page
    EXPECT_EQ(resolveUrl("?y"), "http://h/a/b.html?y");
    EXPECT_EQ(resolveUrl("g?y#s"), "http://h/a/g?y#s");
    EXPECT_EQ(resolveUrl("//other/p"), "http://other/p");
    // Already supported: unchanged, not even normalised.
    EXPECT_EQ(resolveUrl("https://other/"), "https://other/");
    EXPECT_EQ(resolveUrl("HTTP://Other"), "HTTP://Other");
}

TEST(Url, ResolvesLinksAgainstAGeminiPage) {
    pageState.url = "gemini://h/a/b.gmi?q#top";
    EXPECT_EQ(resolveUrl("c.gmi"), "gemini://h/a/c.gmi");
    EXPECT_EQ(resolveUrl("/x"), "gemini://h/x");
    EXPECT_EQ(resolveUrl("../up.gmi"), "gemini://h/up.gmi");
    EXPECT_EQ(resolveUrl("#part2"), "gemini://h/a/b.gmi?q#part2");
    EXPECT_EQ(resolveUrl("//other:1966/p"), "gemini://other:1966/p");
    EXPECT_EQ(resolveUrl("https://w/"), "https://w/");
}

TEST(Url, GeminiAddressesHaveTheirParts) {
    std::string scheme;
    std::string host;
    std::string path;
    std::string name;
    EXPECT_TRUE(urlScheme("Gemini://H:1966/d/f.zip?x", scheme));
    EXPECT_TRUE(urlHost("gemini://h:1966/d/f.zip?x", host));
    urlPath("gemini://h:1966/d/f.zip?x", path);
    urlFileName("gemini://h/d/f.zip?x", name);
    EXPECT_EQ(scheme, "gemini");
    EXPECT_EQ(host, "h");
    EXPECT_EQ(path, "/d/f.zip");
    EXPECT_EQ(name, "f.zip");
}

TEST(Url, RelativeLinksDoNotResolveWithoutAnAddressToResolveAgainst) {
    pageState.url = "/home/me/notes.txt";  // a local file
    EXPECT_EQ(resolveUrl("c.html"), "");
    EXPECT_EQ(resolveUrl("http://h/x"), "http://h/x");
    EXPECT_EQ(resolveUrl("#part2"), "");
    pageState.url.clear();  // no page at all
    EXPECT_EQ(resolveUrl("c.html"), "");
    EXPECT_EQ(resolveUrl("#part2"), "");
    EXPECT_EQ(resolveUrl("gopher://h/1/"), "gopher://h/1/");
}

}  // namespace
}  // namespace quillmoss
