#include "net/fetch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/loopback_server.h"

namespace quillmoss {
namespace {

using test::LoopbackRequest;
using test::LoopbackServer;

TEST(FetchGopher, ContentTypeComesFromTheItemType) {
    struct Case {
        const char* path;
        const char* contentType;  // null: refused
        const char* selector;
    } cases[] = {
        {"/", "text/gopher", ""},
        {"/1/dir", "text/gopher", "/dir"},
        {"/1/", "text/gopher", "/"},
        {"/0/readme.md", "text/markdown", "/readme.md"},
        {"/0/page.gmi", "text/gemini", "/page.gmi"},
        {"/0/x", "text/plain", "/x"},
        {"/0/a%20b", "text/plain", "/a b"},
        {"/9/notes.txt", "", "/notes.txt"},  // accepted by the ending alone
        {"/9/file.bin", nullptr, nullptr},
        {"/1", nullptr, nullptr},  // no selector after the type
        {"/I/photo.gif", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LoopbackServer server([](const LoopbackRequest&) { return std::string("item body"); });
        ASSERT_TRUE(server.ok());
        FetchResult result;
        result.responseCode = 9;
        bool fetched = fetchGopher(server.url("gopher", c.path), result);
        std::vector<LoopbackRequest> requests = server.requests();
        if (!c.contentType) {
            EXPECT_FALSE(fetched);
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_TRUE(fetched);
        EXPECT_EQ(result.contentType, c.contentType);
        EXPECT_EQ(result.body, "item body");
        EXPECT_EQ(result.contentLength, 9u);
        EXPECT_EQ(result.responseCode, 0);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "");
        EXPECT_EQ(requests[0].target, c.selector);
    }
}

TEST(FetchGopher, BodyIsLimitedLikeAnyPage) {
    std::string body(maxPageBytes, 'g');
    LoopbackServer server([&](const LoopbackRequest& request) {
        return request.target == "/big" ? body + "!" : body;
    });
    ASSERT_TRUE(server.ok());
    FetchResult result;
    EXPECT_TRUE(fetchGopher(server.url("gopher", "/0/fits"), result));
    EXPECT_EQ(result.body.size(), maxPageBytes);
    EXPECT_FALSE(fetchGopher(server.url("gopher", "/0/big"), result));
}

TEST(FetchGopher, WebLinkIsFetchedOverHttp) {
    LoopbackServer web([](const LoopbackRequest& request) {
        return test::httpAnswer(request, {.contentType = "text/html", .body = "<html>"});
    });
    ASSERT_TRUE(web.ok());
    FetchResult result;
    // No Gopher server is asked: the port of the gopher address is closed.
    std::string link = "gopher://127.0.0.1:" + std::to_string(test::closedPort()) +
                       "/hURL:" + web.url("http", "/x.html");
    ASSERT_TRUE(fetchGopher(link, result));
    EXPECT_EQ(result.responseCode, 200);
    EXPECT_EQ(result.contentType, "text/html");
    EXPECT_EQ(result.body, "<html>");
    ASSERT_EQ(web.requests().size(), 2u);
    EXPECT_EQ(web.requests()[1].target, "/x.html");
}

TEST(FetchGopher, WebLinkCannotReachOtherSchemes) {
    auto secret = std::filesystem::temp_directory_path() /
                  ("quillmoss-menu-secret-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(secret) << "secret";
    LoopbackServer server([](const LoopbackRequest&) { return std::string("reply.txt"); });
    ASSERT_TRUE(server.ok());
    FetchResult result;
    EXPECT_FALSE(fetchGopher("gopher://h/hURL:file://" + secret.string(), result));
    std::filesystem::remove(secret);
    EXPECT_FALSE(fetchGopher("gopher://h/hURL:" + server.url("dict", "/d.txt"), result));
    EXPECT_FALSE(fetchGopher("gopher://h/hURL:", result));
    EXPECT_EQ(result.body, "");
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace quillmoss
