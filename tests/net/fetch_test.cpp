#include "net/fetch.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/loopback_server.h"
#include "support/tls_identity.h"

namespace quillmoss {
namespace {

using test::HttpAnswer;
using test::LoopbackRequest;
using test::LoopbackServer;
using test::requestMethods;
using test::serving;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(FetchHttp, HeadDecidesByContentTypeOrAddressEnding) {
    struct Case {
        const char* contentType;
        const char* path;
        bool accepted;
    } cases[] = {
        {"text/html; charset=utf-8", "/page", true},
        {"text/plain", "/page", true},
        {"text/gopher", "/", true},
        {"TEXT/HTML", "/page", false},  // types compare case-sensitively
        {"TEXT/HTML", "/page.html", true},
        {"application/pdf", "/doc.txt", true},  // the ending decides
        {"application/pdf", "/doc.txt?x=1", false},
        {"", "/notes.md", true},
        {"image/png", "/picture.png", false},
        {"", "/page.htm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contentType) + " at " + c.path);
        LoopbackServer server = serving({.contentType = c.contentType, .body = "the body"});
        ASSERT_TRUE(server.ok());
        FetchResult result;
        EXPECT_EQ(fetchHttp(server.url("http", c.path), result), c.accepted);
        if (c.accepted) {
            EXPECT_THAT(requestMethods(server), ElementsAre("HEAD", "GET"));
            EXPECT_EQ(result.body, "the body");
            EXPECT_EQ(result.contentType, c.contentType);
            EXPECT_EQ(result.responseCode, 200);
            EXPECT_EQ(result.contentLength, 8u);
        } else {
            EXPECT_THAT(requestMethods(server), ElementsAre("HEAD"));  // refused without a GET
        }
    }
}

// The HEAD answer announces one length (or none), the GET answer sends a
// body of its own.
struct LengthCase {
    const char* name;
    std::optional<std::size_t> headLength;  // none: no Content-Length on HEAD
    std::size_t bodySize;
    bool getAnnounces;  // the GET answer carries a Content-Length of the body
    bool fetched;
    std::size_t requests;
};

TEST(FetchHttp, AnnouncedLengthLimitsTheBody) {
    const LengthCase cases[] = {
        {"at the limit", maxPageBytes, maxPageBytes, true, true, 2},
        {"over the limit: no GET", maxPageBytes + 1, maxPageBytes + 1, true, false, 1},
        {"none announced, up to the limit", std::nullopt, maxPageBytes, false, true, 2},
        {"none announced, over the limit", std::nullopt, maxPageBytes + 1, false, false, 2},
        {"more than announced, GET without length", 100, 101, false, false, 2},
        {"more than announced, GET announces it", 100, 200, true, false, 2},
        {"less than announced", 100, 60, true, true, 2},
        {"zero announced counts as none", 0, 1000, false, true, 2},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body(c.bodySize, 'x');
        LoopbackServer server([&](const LoopbackRequest& request) {
            HttpAnswer answer{.contentType = "text/plain", .body = body};
            if (request.method == "HEAD") {
                answer.announcedLength = c.headLength;
                answer.announceLength = c.headLength.has_value();
            } else {
                answer.announceLength = c.getAnnounces;
            }
            return test::httpAnswer(request, answer);
        });
        ASSERT_TRUE(server.ok());
        FetchResult result;
        bool fetched = fetchHttp(server.url("http", "/big"), result);
        EXPECT_EQ(fetched, c.fetched);
        EXPECT_EQ(server.requests().size(), c.requests);
        if (fetched) {
            EXPECT_EQ(result.body.size(), c.bodySize);
            EXPECT_EQ(result.contentLength, c.bodySize);
        }
    }
}

TEST(FetchHttp, AnswerCutShortOfItsLengthFails) {
    LoopbackServer server([](const LoopbackRequest& request) {
        return test::httpAnswer(request, {.contentType = "text/plain",
                                          .body = request.method == "GET" ? "only half" : "",
                                          .announcedLength = 100});
    });
    ASSERT_TRUE(server.ok());
    FetchResult result;
    EXPECT_FALSE(fetchHttp(server.url("http", "/cut"), result));
}

TEST(FetchHttp, RedirectIsTheDocumentWithItsLocation) {
    LoopbackServer server = serving({.status = 301,
                                     .contentType = "text/html",
                                     .body = "<p>moved</p>",
                                     .extraHeaders = "Location: http://elsewhere/new.html\r\n"});
    ASSERT_TRUE(server.ok());
    FetchResult result;
    ASSERT_TRUE(fetchHttp(server.url("http", "/old"), result));
    EXPECT_EQ(result.responseCode, 301);
    EXPECT_EQ(result.location, "http://elsewhere/new.html");
    EXPECT_EQ(result.body, "<p>moved</p>");
    EXPECT_THAT(requestMethods(server), ElementsAre("HEAD", "GET"));  // nothing followed
}

TEST(FetchHttp, LocationCountsOnlyForRedirects) {
    LoopbackServer server = serving({.status = 404,
                                     .contentType = "text/plain",
                                     .body = "not here",
                                     .extraHeaders = "Location: http://elsewhere/\r\n"});
    ASSERT_TRUE(server.ok());
    FetchResult result;
    ASSERT_TRUE(fetchHttp(server.url("http", "/gone"), result));
    EXPECT_EQ(result.responseCode, 404);
    EXPECT_EQ(result.location, "");
    EXPECT_EQ(result.body, "not here");
}

TEST(FetchHttp, FailedHeadLeavesTheDecisionToTheEnding) {
    LoopbackServer server([](const LoopbackRequest& request) {
        if (request.method == "HEAD") {
            return std::string();  // closes without an answer
        }
        return test::httpAnswer(request, {.contentType = "application/x-later", .body = "late"});
    });
    ASSERT_TRUE(server.ok());
    FetchResult result;
    ASSERT_TRUE(fetchHttp(server.url("http", "/notes.txt"), result));
    EXPECT_EQ(result.body, "late");
    EXPECT_EQ(result.contentType, "application/x-later");
    EXPECT_FALSE(fetchHttp(server.url("http", "/notes"), result));
    EXPECT_THAT(requestMethods(server), ElementsAre("HEAD", "GET", "HEAD"));
}

TEST(FetchHttp, NoServerFailsWithAResetResult) {
    FetchResult result;
    result.body = "stale";
    result.responseCode = 7;
    EXPECT_FALSE(
        fetchHttp("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/a.txt", result));
    EXPECT_EQ(result.body, "");
    EXPECT_EQ(result.responseCode, 0);
}

TEST(PageTransfers, SpeakOnlyThePageSchemes) {
    auto file = std::filesystem::temp_directory_path() /
                ("quillmoss-secret-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "secret";
    LoopbackServer server = serving({.contentType = "text/plain", .body = "x"});
    ASSERT_TRUE(server.ok());
    FetchResult result;
    EXPECT_FALSE(fetchHttp("file://" + file.string(), result));
    EXPECT_EQ(result.body, "");
    EXPECT_FALSE(fetchHttp(server.url("dict", "/define.txt"), result));
    EXPECT_FALSE(fetchHttp(server.url("telnet", "/x.txt"), result));
    EXPECT_TRUE(server.requests().empty());
    std::filesystem::remove(file);
}

TEST(PageTransfers, RefuseACertificateNobodyVouchesFor) {
    test::TlsIdentity identity;
    ASSERT_TRUE(identity.ok());
    LoopbackServer server(
        [](const LoopbackRequest& request) {
            return test::httpAnswer(request, {.contentType = "text/plain", .body = "private"});
        },
        &identity);
    ASSERT_TRUE(server.ok());
    FetchResult result;
    EXPECT_FALSE(fetchHttp(server.url("https", "/page.txt"), result));
    EXPECT_THAT(server.firstHandshakeFailure(), HasSubstr("unknown ca"));
    EXPECT_TRUE(server.requests().empty());

    // The same server is fine for a client told to trust the certificate.
    CURL* trusting = curl_easy_init();
    ASSERT_NE(trusting, nullptr);
    std::string url = server.url("https", "/page.txt");
    curl_blob trust = {const_cast<char*>(identity.certificatePem().data()),
                       identity.certificatePem().size(), CURL_BLOB_COPY};
    curl_easy_setopt(trusting, CURLOPT_URL, url.c_str());
    curl_easy_setopt(trusting, CURLOPT_CAINFO_BLOB, &trust);
    PageBody body(maxPageBytes);
    curl_easy_setopt(trusting, CURLOPT_WRITEFUNCTION, appendBodyChunk);
    curl_easy_setopt(trusting, CURLOPT_WRITEDATA, &body);
    EXPECT_EQ(curl_easy_perform(trusting), CURLE_OK);
    curl_easy_cleanup(trusting);
    EXPECT_EQ(body.bytes, "private");
}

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
