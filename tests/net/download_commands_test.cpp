#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/message_row.h"
#include "app/prompt_commands.h"
#include "app/settings.h"
#include "net/downloads.h"
#include "support/download_wait.h"
#include "support/gemini_server.h"
#include "support/loopback_server.h"
#include "support/scratch_directory.h"
#include "support/tls_identity.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;
using test::entryNames;
using test::fileContent;
using test::LoopbackRequest;
using test::LoopbackServer;
using test::ScratchDirectory;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

constexpr auto patience = std::chrono::seconds(10);

// Every path is a PDF whose body names the path.
LoopbackServer files() {
    return LoopbackServer([](const LoopbackRequest& request) {
        return test::httpAnswer(
            request, {.contentType = "application/pdf", .body = "pdf " + request.target});
    });
}

// A flag one thread raises and others wait for, never longer than patience.
class Signal {
  public:
    void raise() {
        {
            std::lock_guard lock(mutex_);
            raised_ = true;
        }
        changed_.notify_all();
    }
    bool wait() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [this] { return raised_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool raised_ = false;
};

// Runs a test in a working directory of its own, for the default
// "Downloads" directory.
class InScratchDirectory : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        fs::current_path(scratch.path());
    }
    void TearDown() override {
        EXPECT_TRUE(test::waitForDownloads());
        fs::current_path(saved);
    }

    fs::path saved = fs::current_path();
    ScratchDirectory scratch;
};

using DownloadCommand = InScratchDirectory;

TEST_F(DownloadCommand, SavesIntoDownloadsOfTheWorkingDirectory) {
    LoopbackServer server = files();
    ASSERT_TRUE(server.ok());
    runCommand("dl " + server.url("http", "/files/report.pdf"));
    ASSERT_TRUE(test::waitForDownloads());
    EXPECT_THAT(entryNames("Downloads"), ElementsAre("report.pdf"));
    EXPECT_EQ(fileContent("Downloads/report.pdf"), "pdf /files/report.pdf");
}

TEST_F(DownloadCommand, DldirSettingNamesTheDirectory) {
    LoopbackServer server = files();
    ASSERT_TRUE(server.ok());
    settings.dldir = scratch / "my files";
    runCommand("dl " + server.url("http", "/files/report.pdf"));
    ASSERT_TRUE(test::waitForDownloads());
    EXPECT_EQ(fileContent(scratch / "my files/report.pdf"), "pdf /files/report.pdf");
    EXPECT_FALSE(fs::exists("Downloads"));
}

TEST_F(DownloadCommand, NearMissesAndMissingAddressesDownloadNothing) {
    LoopbackServer server = files();
    ASSERT_TRUE(server.ok());
    std::string url = server.url("http", "/files/report.pdf");
    for (const std::string& command :
         std::vector<std::string>{"dl", "dl ", "dlopen", "dlopen ", "dlx " + url, "DL " + url,
                                  "dl " + server.url("http", "/files/")}) {
        runCommand(command);
    }
    ASSERT_TRUE(test::waitForDownloads());
    EXPECT_THAT(server.requests(), IsEmpty());
    EXPECT_FALSE(fs::exists("Downloads"));
}

TEST_F(DownloadCommand, ReturnsAtOnceWhileTheTransferRuns) {
    Signal requested;
    Signal answer;
    LoopbackServer server([&](const LoopbackRequest& request) {
        requested.raise();
        answer.wait();
        return test::httpAnswer(request, {.contentType = "application/pdf", .body = "late"});
    });
    ASSERT_TRUE(server.ok());
    runCommand("dl " + server.url("http", "/files/report.pdf"));
    EXPECT_EQ(runningDownloads.load(), 1);

    // The server holds its answer back until told: the command has returned
    // without it, and the download waits in its temporary file.
    ASSERT_TRUE(requested.wait());
    EXPECT_THAT(entryNames("Downloads"),
                ElementsAre(MatchesRegex("\\.quillmoss-[A-Za-z0-9]{6}\\.part")));
    answer.raise();
    ASSERT_TRUE(test::waitForDownloads());
    EXPECT_THAT(entryNames("Downloads"), ElementsAre("report.pdf"));
    EXPECT_EQ(fileContent("Downloads/report.pdf"), "late");
}

TEST_F(DownloadCommand, TwoDownloadsRunAtTheSameTime) {
    // Each server answers only once the other has been asked too, which
    // happens only when both downloads are under way together.
    Signal firstAsked;
    Signal secondAsked;
    bool firstSawSecond = false;
    bool secondSawFirst = false;
    LoopbackServer first([&](const LoopbackRequest& request) {
        firstAsked.raise();
        firstSawSecond = secondAsked.wait();
        return test::httpAnswer(request, {.contentType = "text/plain", .body = "one"});
    });
    LoopbackServer second([&](const LoopbackRequest& request) {
        secondAsked.raise();
        secondSawFirst = firstAsked.wait();
        return test::httpAnswer(request, {.contentType = "text/plain", .body = "two"});
    });
    ASSERT_TRUE(first.ok() && second.ok());
    runCommand("dl " + first.url("http", "/a/one.txt"));
    runCommand("dl " + second.url("http", "/b/two.txt"));
    ASSERT_TRUE(test::waitForDownloads());
    EXPECT_TRUE(firstSawSecond && secondSawFirst);
    EXPECT_THAT(entryNames("Downloads"), ElementsAre("one.txt", "two.txt"));
    EXPECT_EQ(fileContent("Downloads/one.txt"), "one");
    EXPECT_EQ(fileContent("Downloads/two.txt"), "two");
}

TEST_F(DownloadCommand, AFailureStatusIsSaidAndSavesNothing) {
    LoopbackServer server([](const LoopbackRequest& request) {
        return test::httpAnswer(request, {.status = 404, .body = "<h1>Not here</h1>"});
    });
    ASSERT_TRUE(server.ok());
    runCommand("dl " + server.url("http", "/files/report.pdf"));
    ASSERT_TRUE(test::waitForDownloads());
    takeThreadMessage();
    EXPECT_EQ(statusMessage, "Download failed: 404 Not Found");
    EXPECT_THAT(entryNames("Downloads"), IsEmpty());
}

// Quitting stops every download, over HTTP and Gemini alike, long before
// the stall limit would, and leaves no temporary file behind.
TEST_F(DownloadCommand, QuittingStopsEveryDownloadAndRemovesItsFile) {
    test::TlsIdentity identity;
    ASSERT_TRUE(identity.ok());
    ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    Signal asked;
    Signal release;
    LoopbackServer web([&](const LoopbackRequest&) {
        asked.raise();
        release.wait();
        return std::string();
    });
    test::GeminiServer gemini(
        [](const std::string&) {
            test::GeminiReply silent;
            silent.silent = true;
            return silent;
        },
        identity);
    ASSERT_TRUE(web.ok() && gemini.ok());
    runCommand("dl " + web.url("http", "/files/report.pdf"));
    runCommand("dl " + gemini.url("/files/notes.gmi"));
    ASSERT_TRUE(asked.wait());
    for (int i = 0; i < 1000 && gemini.requests().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(gemini.requests().size(), 1u);
    EXPECT_EQ(entryNames("Downloads").size(), 2u);

    EXPECT_TRUE(stopDownloads(std::chrono::seconds(5)));
    release.raise();
    EXPECT_THAT(entryNames("Downloads"), IsEmpty());
    takeThreadMessage();
    EXPECT_EQ(statusMessage, "") << "the window is gone";
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quillmoss
