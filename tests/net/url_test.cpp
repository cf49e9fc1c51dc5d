#include "net/url.h"

#include <gtest/gtest.h>

#include <string>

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
    const std::string base = "http://h/a/b.html?q=1#top";
    EXPECT_EQ(resolveUrl("c.html", base), "http://h/a/c.html");
    EXPECT_EQ(resolveUrl("/x", base), "http://h/x");
    EXPECT_EQ(resolveUrl("../up.txt", base), "http://h/up.txt");
    EXPECT_EQ(resolveUrl("#part2", base), "http://h/a/b.html?q=1#part2");  // the same page
    EXPECT_EQ(resolveUrl("?y", base), "http://h/a/b.html?y");
    EXPECT_EQ(resolveUrl("g?y#s", base), "http://h/a/g?y#s");
    EXPECT_EQ(resolveUrl("//other/p", base), "http://other/p");
    // Already supported: unchanged, not even normalised.
    EXPECT_EQ(resolveUrl("https://other/", base), "https://other/");
    EXPECT_EQ(resolveUrl("HTTP://Other", base), "HTTP://Other");
}

TEST(Url, ResolvesLinksAgainstAGeminiPage) {
    const std::string base = "gemini://h/a/b.gmi?q#top";
    EXPECT_EQ(resolveUrl("c.gmi", base), "gemini://h/a/c.gmi");
    EXPECT_EQ(resolveUrl("/x", base), "gemini://h/x");
    EXPECT_EQ(resolveUrl("../up.gmi", base), "gemini://h/up.gmi");
    EXPECT_EQ(resolveUrl("#part2", base), "gemini://h/a/b.gmi?q#part2");
    EXPECT_EQ(resolveUrl("//other:1966/p", base), "gemini://other:1966/p");
    EXPECT_EQ(resolveUrl("https://w/", base), "https://w/");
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
    std::string base = "/home/me/notes.txt";  // a local file
    EXPECT_EQ(resolveUrl("c.html", base), "");
    EXPECT_EQ(resolveUrl("http://h/x", base), "http://h/x");
    EXPECT_EQ(resolveUrl("#part2", base), "");
    base.clear();  // no page at all
    EXPECT_EQ(resolveUrl("c.html", base), "");
    EXPECT_EQ(resolveUrl("#part2", base), "");
    EXPECT_EQ(resolveUrl("gopher://h/1/", base), "gopher://h/1/");
}

}  // namespace
}  // namespace quillmoss
