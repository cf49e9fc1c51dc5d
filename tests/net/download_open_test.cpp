#include "net/downloads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/download_threads.h"
#include "app/prompt_commands.h"
#include "app/settings.h"
#include "support/download_wait.h"
#include "support/fake_programs.h"
#include "support/loopback_server.h"
#include "support/scratch_directory.h"

namespace quillmoss {
namespace {

using test::FakePrograms;
using test::LoopbackRequest;
using test::LoopbackServer;
using test::ProgramRun;
using test::ScratchDirectory;
using testing::ElementsAre;

TEST(MayOpenDownload, NeverProgramsNorUntypedFiles) {
    struct Case {
        const char* path;
        const char* contentType;
        bool opens;
    } cases[] = {
        {"Downloads/report.pdf", "application/pdf", true},
        {"Downloads/page.html", "text/html; charset=utf-8", true},
        {"Downloads/README", "text/plain", true},
        {"Downloads/notes.exe.txt", "text/plain", true},  // the last ending counts
        {"Downloads/.sh", "text/plain", true},            // a dot that starts the name is no ending
        {"Down.exe/report.pdf", "application/pdf", true},  // only the file's own name
        {"Downloads/report.pdf", "", false},
        {"Downloads/report.pdf", " ; charset=utf-8", false},
        {"Downloads/setup.exe", "text/plain", false},
        {"Downloads/SETUP.EXE", "text/plain", false},
        {"Downloads/setup.Msi", "application/pdf", false},
        {"Downloads/app.desktop", "text/plain", false},
        {"Downloads/install.SH", "text/plain", false},
        {"Downloads/archive.tar.sh", "application/gzip", false},
        {"Downloads/Tool.AppImage", "text/plain", false},
        {"Downloads/driver.Run", "text/plain", false},
        {"Downloads/report.pdf", "application/octet-stream", false},
        {"Downloads/report.pdf", "application/vnd.microsoft.portable-executable", false},
        {"Downloads/report.pdf", "application/x-executable", false},
        {"Downloads/report.pdf", "application/x-sharedlib", false},
        {"Downloads/report.pdf", "application/x-pie-executable", false},
        {"Downloads/report.pdf", "application/x-shellscript", false},
        {"Downloads/report.pdf", "application/x-sh", false},
        {"Downloads/report.pdf", "application/x-desktop", false},
        {"Downloads/report.pdf", "application/vnd.appimage", false},
        // The same types dressed up by the server.
        {"Downloads/report.pdf", "Application/Octet-Stream", false},
        {"Downloads/report.pdf", "application/octet-stream; charset=binary", false},
        {"Downloads/report.pdf", " application/x-sh ", false},
        {"Downloads/report.pdf", "APPLICATION/X-EXECUTABLE;x=1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mayOpenDownload(c.path, c.contentType), c.opens)
            << c.path << " as \"" << c.contentType << "\"";
    }
}

// Serves /NAME with the content type given in the query (?type=...), or no
// Content-Type without one.
LoopbackServer typedFiles() {
    return LoopbackServer([](const LoopbackRequest& request) {
        std::string target = request.target;
        std::size_t query = target.find("?type=");
        std::string type = query == std::string::npos ? "" : target.substr(query + 6);
        return test::httpAnswer(request, {.contentType = type, .body = "content of " + target});
    });
}

class DownloadAndOpen : public testing::Test {
  protected:
    void SetUp() override { settings.dldir = scratch.path().string(); }

    FakePrograms fakes;
    ScratchDirectory scratch;
};

TEST_F(DownloadAndOpen, CommandOpensTheSavedFile) {
    LoopbackServer server = typedFiles();
    ASSERT_TRUE(server.ok() && scratch.ok());
    runCommand("dlopen " + server.url("http", "/files/report.pdf?type=application/pdf"));
    ASSERT_TRUE(test::waitForDownloads());
    std::optional<ProgramRun> run = fakes.waitForStart("xdg-open");
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre(scratch / "report.pdf"));
    EXPECT_EQ(test::fileContent(scratch / "report.pdf"),
              "content of /files/report.pdf?type=application/pdf");
}

TEST_F(DownloadAndOpen, ProgramsAndUntypedFilesAreSavedButNotOpened) {
    LoopbackServer server = typedFiles();
    ASSERT_TRUE(server.ok() && scratch.ok());
    struct Case {
        const char* urlPath;
        const char* saved;
    } cases[] = {
        {"/setup.EXE?type=text/plain", "setup.EXE"},
        {"/data.pdf?type=application/octet-stream", "data.pdf"},
        {"/untyped.pdf", "untyped.pdf"},
        {"/Tool.appimage?type=text/plain", "Tool.appimage"},
        {"/run.txt?type=application/x-sh;charset=us-ascii", "run.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.urlPath);
        // Run on this thread: once it returns, an opener would have been
        // started already.
        downloadAndOpenThread(std::make_unique<std::string>(server.url("http", c.urlPath)));
        EXPECT_TRUE(std::filesystem::exists(scratch / c.saved)) << "saved all the same";
        EXPECT_FALSE(fakes.started("xdg-open"));
    }
    // The same way, an ordinary document is opened.
    downloadAndOpenThread(
        std::make_unique<std::string>(server.url("http", "/notes.txt?type=text/plain")));
    std::optional<ProgramRun> run = fakes.waitForStart("xdg-open");
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre(scratch / "notes.txt"));
}

TEST_F(DownloadAndOpen, FailedDownloadOpensNothing) {
    ASSERT_TRUE(scratch.ok());
    downloadAndOpenThread(std::make_unique<std::string>(
        "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/report.pdf"));
    EXPECT_TRUE(test::entryNames(scratch.path()).empty());
    EXPECT_FALSE(fakes.started("xdg-open"));
}

}  // namespace
}  // namespace quillmoss
