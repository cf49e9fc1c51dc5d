// Why a page fetch or a download failed, and the sentences that say so.

#include <gtest/gtest.h>

#include <string>

#include "net/downloads.h"
#include "net/failure_text.h"
#include "net/fetch.h"
#include "net/http_status.h"
#include "support/loopback_server.h"
#include "support/scratch_directory.h"
#include "support/tls_identity.h"

namespace quillmoss {
namespace {

using test::LoopbackRequest;
using test::LoopbackServer;
using test::serving;

TEST(FailureText, OneSentencePerCause) {
    auto failed = [](FetchFailure failure) {
        FetchResult result;
        result.failure = failure;
        result.host = "example.test";
        return result;
    };
    FetchResult pdf = failed(FetchFailure::notADocument);
    pdf.contentType = "application/pdf";
    FetchResult untyped = failed(FetchFailure::notADocument);
    FetchResult announced = failed(FetchFailure::tooLarge);
    announced.contentLength = 5'000'001;
    FetchResult unannounced = failed(FetchFailure::tooLarge);
    FetchResult broken = failed(FetchFailure::transfer);
    broken.reason = "Weird server reply";
    struct {
        FetchResult result;
        const char* message;
    } cases[] = {
        {failed(FetchFailure::noSuchHost), "No such host example.test"},
        {failed(FetchFailure::cannotConnect), "Cannot connect to example.test"},
        {failed(FetchFailure::timedOut), "Timed out: example.test"},
        {failed(FetchFailure::certificate), "Certificate not trusted: example.test"},
        {pdf, "Not a page (application/pdf): :dl saves it"},
        {untyped, "Not a page (no type): :dl saves it"},
        {announced, "Too large: 5,000,001 bytes (limit 5,000,000)"},
        {unannounced, "Too large: over 5,000,000 bytes (limit 5,000,000)"},
        {failed(FetchFailure::cancelled), "Cancelled"},
        {broken, "Transfer failed: example.test (Weird server reply)"},
        {failed(FetchFailure::none), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fetchFailureMessage(c.result), c.message);
    }
}

TEST(FailureText, GroupsDigitsInThrees) {
    EXPECT_EQ(groupedNumber(0), "0");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(1000), "1,000");
    EXPECT_EQ(groupedNumber(157), "157");
    EXPECT_EQ(groupedNumber(50'000'000), "50,000,000");
    EXPECT_EQ(groupedNumber(18446744073709551615u), "18,446,744,073,709,551,615");
}

TEST(FailureText, TransferReasons) {
    EXPECT_EQ(transferFailureReason(CURLE_COULDNT_RESOLVE_HOST), "no such host");
    EXPECT_EQ(transferFailureReason(CURLE_COULDNT_CONNECT), "cannot connect");
    EXPECT_EQ(transferFailureReason(CURLE_OPERATION_TIMEDOUT), "timed out");
    EXPECT_EQ(transferFailureReason(CURLE_PEER_FAILED_VERIFICATION), "certificate not trusted");
    EXPECT_EQ(transferFailureReason(CURLE_GOT_NOTHING), curl_easy_strerror(CURLE_GOT_NOTHING));
}

// What the status line of an answer says, however it is written.
TEST(FailureText, StatusLines) {
    struct Case {
        std::string line;  // as the header callback gets it
        long code;
        std::string text;
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\n", 404, "404 Not Found"},
        {"HTTP/1.0 404 Gone  fishing \r\n", 404, "404 Gone  fishing"},
        {"HTTP/2 404 \r\n", 404, "404 Not Found"},
        {"HTTP/1.1 404\r\n", 404, "404 Not Found"},
        {"HTTP/1.1\r\n", 404, "404 Not Found"},
        {"HTTP/", 404, "404 Not Found"},
        {"HTTP/1.1 500 Bad\x7F\r\n", 500, "500 Internal Server Error"},
        {"HTTP/1.1 500 tab\there\r\n", 500, "500 tab\there"},
        {"HTTP/1.1 599 \r\n", 599, "599"},
        {"HTTP/1.1 451 \r\n", 451, "451 Unavailable For Legal Reasons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StatusLine status{"left from an interim answer"};
        std::string line = c.line;
        EXPECT_EQ(readStatusLine(line.data(), 1, line.size(), &status), line.size());
        EXPECT_EQ(httpStatusText(c.code, status.reason), c.text);
    }
    // Header lines after the status line leave it alone.
    StatusLine status{"Not Found"};
    std::string header = "Content-Type: text/html\r\n";
    readStatusLine(header.data(), 1, header.size(), &status);
    EXPECT_EQ(status.reason, "Not Found");
}

TEST(FetchFailures, EachCauseIsNamed) {
    std::string refused = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/a.txt";
    LoopbackServer pdf = serving({.contentType = "application/pdf", .body = "%PDF"});
    LoopbackServer huge =
        serving({.contentType = "text/plain", .body = "x", .announcedLength = 5'000'001});
    LoopbackServer endless = serving({.contentType = "text/plain",
                                      .body = std::string(maxPageBytes + 1, 'x'),
                                      .announceLength = false});
    LoopbackServer nothing([](const LoopbackRequest&) { return std::string(); });
    test::TlsIdentity identity;
    ASSERT_TRUE(identity.ok());
    LoopbackServer tls(
        [](const LoopbackRequest& request) {
            return test::httpAnswer(request, {.contentType = "text/plain", .body = "private"});
        },
        &identity);
    ASSERT_TRUE(pdf.ok() && huge.ok() && endless.ok() && nothing.ok() && tls.ok());
    struct {
        std::string url;
        FetchFailure failure;
        const char* message;
    } cases[] = {
        {refused, FetchFailure::cannotConnect, "Cannot connect to 127.0.0.1"},
        {pdf.url("http", "/report"), FetchFailure::notADocument,
         "Not a page (application/pdf): :dl saves it"},
        {huge.url("http", "/big.txt"), FetchFailure::tooLarge,
         "Too large: 5,000,001 bytes (limit 5,000,000)"},
        {endless.url("http", "/endless.txt"), FetchFailure::tooLarge,
         "Too large: over 5,000,000 bytes (limit 5,000,000)"},
        {tls.url("https", "/page.txt"), FetchFailure::certificate,
         "Certificate not trusted: 127.0.0.1"},
        {nothing.url("http", "/empty.txt"), FetchFailure::transfer, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        FetchResult result;
        EXPECT_FALSE(fetchHttp(c.url, result));
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.host, "127.0.0.1");
        if (c.message) {
            EXPECT_EQ(fetchFailureMessage(result), c.message);
        } else {
            EXPECT_TRUE(fetchFailureMessage(result).starts_with("Transfer failed: 127.0.0.1 ("));
            EXPECT_FALSE(result.reason.empty());
        }
    }
    FetchResult gopher;
    EXPECT_FALSE(fetchGopher(pdf.url("gopher", "/9/tool.bin"), gopher));
    EXPECT_EQ(gopher.failure, FetchFailure::notADocument);
}

TEST(FetchFailures, ARefusedConnectionEndsTheFetchAtTheHead) {
    // The address's ending would let a GET run after a failed HEAD; a
    // connection that cannot be made is not tried twice, and nothing is left
    // of the HEAD's answer.
    FetchResult result;
    std::string url = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/a.txt";
    EXPECT_FALSE(fetchHttp(url, result));
    EXPECT_EQ(result.failure, FetchFailure::cannotConnect);
    EXPECT_EQ(result.responseCode, 0);
    EXPECT_TRUE(result.body.empty());
}

TEST(FetchFailures, AnErrorAnswerToTheHeadDoesNotCapThePage) {
    const std::string page(4000, 'p');
    LoopbackServer server([&](const LoopbackRequest& request) {
        if (request.method == "HEAD") {
            return test::httpAnswer(
                request,
                {.status = 405, .contentType = "text/html", .body = std::string(157, 'e')});
        }
        return test::httpAnswer(request, {.contentType = "text/plain", .body = page});
    });
    ASSERT_TRUE(server.ok());
    FetchResult result;
    ASSERT_TRUE(fetchHttp(server.url("http", "/page.txt"), result));
    EXPECT_EQ(result.body, page);
    EXPECT_EQ(result.failure, FetchFailure::none);

    // A successful HEAD still caps it: more than announced fails.
    LoopbackServer liar([&](const LoopbackRequest& request) {
        if (request.method == "HEAD") {
            return test::httpAnswer(request, {.contentType = "text/plain", .body = "tiny"});
        }
        return test::httpAnswer(request, {.contentType = "text/plain", .body = page});
    });
    ASSERT_TRUE(liar.ok());
    EXPECT_FALSE(fetchHttp(liar.url("http", "/page.txt"), result));
    EXPECT_EQ(result.failure, FetchFailure::transfer);
    EXPECT_EQ(result.reason, "longer than announced");
}

TEST(DownloadFailures, SayWhatWasSavedOrWhyNot) {
    EXPECT_EQ(downloadMessage("http://h/files/report.pdf", true, "Downloads/report.pdf", {}),
              "Saved Downloads/report.pdf");
    EXPECT_EQ(downloadMessage("http://h/files/report.pdf", false, "", {"timed out"}),
              "Download failed: report.pdf (timed out)");
    EXPECT_EQ(downloadMessage("http://h/", false, "", {"no file name"}),
              "Download failed: http://h/ (no file name)");
    EXPECT_EQ(downloadMessage("http://h/files/report.pdf", false, "", {"404 Not Found", true}),
              "Download failed: 404 Not Found");

    test::ScratchDirectory scratch;
    std::string path;
    std::string contentType;
    DownloadFailure failure;
    std::string refused =
        "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/files/report.pdf";
    EXPECT_FALSE(downloadToFile(refused, scratch.path().string(), path, contentType, &failure));
    EXPECT_EQ(failure.reason, "cannot connect");
    EXPECT_FALSE(failure.refused);
    EXPECT_FALSE(downloadToFile("http://h/", scratch.path().string(), path, contentType, &failure));
    EXPECT_EQ(failure.reason, "no file name");
    EXPECT_FALSE(
        downloadToFile("http://h/.bashrc", scratch.path().string(), path, contentType, &failure));
    EXPECT_EQ(failure.reason, "not a plain file name");
}

}  // namespace
}  // namespace quillmoss
