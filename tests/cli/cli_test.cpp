// The command-line fetch tool run against loopback servers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/loopback_server.h"
#include "support/scratch_directory.h"
#include "support/subprocess.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;
using test::HttpAnswer;
using test::LoopbackRequest;
using test::LoopbackServer;
using test::ProcessOutcome;
using test::requestMethods;
using test::serving;
using testing::ElementsAre;

ProcessOutcome cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), QUILLMOSS_CLI);
    return test::runProcess(arguments);
}

class Cli : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillmoss-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(Cli, SummaryShowsWhereARedirectPoints) {
    LoopbackServer server = serving({.status = 301,
                                     .contentType = "text/html",
                                     .body = "<p>moved</p>",
                                     .extraHeaders = "Location: http://elsewhere/new\r\n"});
    ASSERT_TRUE(server.ok());
    std::string url = server.url("http", "/old/../old");  // printed as typed
    ProcessOutcome run = cli({"-r", url});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "URL: " + url +
                           "\nResponse Code: 301\nContent Type: text/html\nContent Length: "
                           "12\nLocation: http://elsewhere/new\n");
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(requestMethods(server), ElementsAre("HEAD"));
}

TEST_F(Cli, SummaryLeavesOutWhatTheAnswerLacks) {
    LoopbackServer server = serving({.status = 200,
                                     .announceLength = false,
                                     .extraHeaders = "Location: http://elsewhere/\r\n"});
    ASSERT_TRUE(server.ok());
    std::string url = server.url("http", "/plain");
    ProcessOutcome run = cli({"-r", url});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "URL: " + url +
                           "\nResponse Code: 200\nContent Type: \nContent Length: 0\nLocation: \n");
}

TEST_F(Cli, SummaryOfNoAnswerIsNothing) {
    ProcessOutcome run =
        cli({"-r", "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/"});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_F(Cli, OutputModeWritesTheBodyAsIs) {
    std::string body("bytes\0\r\n\xFF end", 13);
    LoopbackServer server = serving({.status = 302,
                                     .contentType = "application/octet-stream",
                                     .body = body,
                                     .extraHeaders = "Location: /elsewhere\r\n"});
    ASSERT_TRUE(server.ok());
    ProcessOutcome run = cli({"-o", server.url("http", "/data")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, body);
    EXPECT_EQ(run.err, "");                                   // no progress meter
    EXPECT_THAT(requestMethods(server), ElementsAre("GET"));  // the redirect is not followed
}

TEST_F(Cli, OutputModeReadsWhateverSchemeTheUserTypes) {
    fs::path file = dir_ / "local.txt";
    std::ofstream(file) << "local bytes";
    ProcessOutcome run = cli({"-o", "file://" + file.string()});
    EXPECT_EQ(run.out, "local bytes");
}

TEST_F(Cli, DownloadModeSavesTheBody) {
    std::string body(100000, 'd');
    LoopbackServer server = serving({.contentType = "text/plain", .body = body});
    ASSERT_TRUE(server.ok());
    fs::path target = dir_ / "saved.txt";
    std::ofstream(target) << "an older file that is replaced";
    ProcessOutcome run = cli({"-d", server.url("http", "/file"), target.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::fileContent(target), body);
}

TEST_F(Cli, DownloadIntoAMissingDirectoryDoesNothing) {
    LoopbackServer server = serving({.contentType = "text/plain", .body = "x"});
    ASSERT_TRUE(server.ok());
    fs::path target = dir_ / "missing" / "saved.txt";
    ProcessOutcome run = cli({"-d", server.url("http", "/file"), target.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Cli, WrongInvocationsDoNothing) {
    LoopbackServer server = serving({.contentType = "text/plain", .body = "x"});
    ASSERT_TRUE(server.ok());
    std::string url = server.url("http", "/a.txt");
    std::string file = (dir_ / "out.txt").string();
    const std::vector<std::string> invocations[] = {
        {},
        {"-x", url},
        {"-r"},
        {"-d", url},
        {"-r", url, "extra"},
        {"-o", url, file},
        {"-d", url, file, "extra"},
        {"-R", url},
        {"-rr", url},
        {"r", url},
        {url, "-r"},
    };
    for (const std::vector<std::string>& arguments : invocations) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        ProcessOutcome run = cli(arguments);
        EXPECT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace quillmoss
