#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "support/gemini_server.h"
#include "support/loopback_server.h"
#include "support/scratch_directory.h"
#include "support/subprocess.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;
using test::GeminiReply;
using test::GeminiServer;
using test::HttpAnswer;
using test::httpAnswer;
using test::LoopbackReply;
using test::LoopbackRequest;
using test::LoopbackScript;
using test::LoopbackServer;
using test::ProcessOutcome;
using test::requestMethods;
using test::serving;
using testing::AllOf;
using testing::AnyOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Matcher;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

const std::string usage = "cli: usage: cli -r URL | -o URL | -d URL FILE\n";

ProcessOutcome cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), QUILLMOSS_CLI);
    return test::runProcess(arguments);
}

std::string refusedUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/file.txt";
}

// The last line of err without its newline; in -d mode the progress meter
// comes before it. Empty unless err ends with a newline.
std::string lastLine(const std::string& err) {
    if (!err.ends_with('\n')) {
        return "";
    }
    std::string line = err.substr(0, err.size() - 1);
    return line.substr(line.find_last_of('\n') + 1);  // npos + 1 is 0
}

// The names in a directory, sorted.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

// A way for a transfer to fail, and the line cli prints for it.
struct Failure {
    const char* name = "";
    LoopbackScript script = {};  // empty: nothing listens on the port
    bool tls = false;
    bool headFails = true;        // -r fails too, not only a body transfer
    std::string bodyBefore = {};  // what -o has written when the failure comes
    Matcher<const std::string&> line = IsEmpty();
};

std::vector<Failure> failures(int closedPort) {
    const std::string part = "0123456789";
    LoopbackScript cutShort = [part](const LoopbackRequest& request) {
        return LoopbackReply{httpAnswer(request, {.body = part, .announcedLength = 100})};
    };
    LoopbackScript resetInBody = [part](const LoopbackRequest& request) {
        return LoopbackReply{httpAnswer(request, {.body = part, .announcedLength = 100}), true};
    };
    auto general = AllOf(StartsWith("cli: transfer failed: 127.0.0.1 ("), EndsWith(")"));
    return {
        {.name = "refused",
         .line = "cli: cannot connect to 127.0.0.1:" + std::to_string(closedPort)},
        {.name = "reset before answering",
         .script =
             [](const LoopbackRequest&) {
                 return LoopbackReply{"", true};
             },
         .line = general},
        {.name = "closes mid-body",
         .script = cutShort,
         .headFails = false,
         .bodyBefore = part,
         .line = general},
        {.name = "reset mid-body",
         .script = resetInBody,
         .headFails = false,
         .bodyBefore = part,
         .line = general},
        {.name = "untrusted certificate",
         .script = cutShort,
         .tls = true,
         .line = "cli: certificate not trusted: 127.0.0.1"},
    };
}

// The server of failure, or null when nothing is to listen.
std::unique_ptr<LoopbackServer> start(const Failure& failure, const test::TlsIdentity& identity) {
    if (!failure.script) {
        return nullptr;
    }
    return std::make_unique<LoopbackServer>(failure.script, failure.tls ? &identity : nullptr);
}

std::string urlOf(const Failure& failure, const LoopbackServer* server, int closedPort) {
    return server ? server->url(failure.tls ? "https" : "http", "/file.txt")
                  : refusedUrl(closedPort);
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

TEST_F(Cli, SummaryOfNoAnswerIsAFailure) {
    std::string port = std::to_string(test::closedPort());
    // libcurl takes an address without a scheme for http, and so does the message.
    for (std::string url : {"http://127.0.0.1:" + port + "/", "127.0.0.1:" + port + "/a.txt"}) {
        SCOPED_TRACE(url);
        ProcessOutcome run = cli({"-r", url});
        EXPECT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "cli: cannot connect to 127.0.0.1:" + port + "\n");
    }
}

TEST_F(Cli, FailedTransfersSayWhyInOneLine) {
    test::TlsIdentity identity;
    ASSERT_TRUE(identity.ok());
    int closedPort = test::closedPort();
    for (const Failure& failure : failures(closedPort)) {
        SCOPED_TRACE(failure.name);
        std::unique_ptr<LoopbackServer> server = start(failure, identity);
        ASSERT_TRUE(!server || server->ok());
        std::string url = urlOf(failure, server.get(), closedPort);
        for (std::string mode : {"-r", "-o"}) {
            if (mode == "-r" && !failure.headFails) {
                continue;
            }
            SCOPED_TRACE(mode);
            ProcessOutcome run = cli({mode, url});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, mode == "-o" ? failure.bodyBefore : "");
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
            EXPECT_THAT(lastLine(run.err), failure.line);
        }
    }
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

TEST_F(Cli, OutputModeSpeaksGopher) {
    LoopbackServer server([](const LoopbackRequest& request) {
        return request.method.empty() ? "gopher text for " + request.target : "wrong protocol";
    });
    ASSERT_TRUE(server.ok());
    ProcessOutcome run = cli({"-o", server.url("gopher", "/0/notes")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "gopher text for /notes");  // the item type is not sent
    EXPECT_EQ(run.err, "");
}

TEST_F(Cli, OtherSchemesAndBadAddressesAreRefused) {
    fs::path file = dir_ / "local.txt";
    std::ofstream(file) << "local bytes";
    LoopbackServer server = serving({.contentType = "text/plain", .body = "x"});
    ASSERT_TRUE(server.ok());
    const std::string addresses[] = {"file://" + file.string(), server.url("dict", "/d:word"),
                                     server.url("ftp", "/a.txt"), "http://[zz/", "no scheme"};
    for (const std::string& url : addresses) {
        SCOPED_TRACE(url);
        for (std::string mode : {"-r", "-o"}) {
            ProcessOutcome run = cli({mode, url});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_THAT(
                run.err,
                AnyOf("cli: not an http, https, gopher, gophers or gemini address: " + url + "\n",
                      "cli: not a valid address: " + url + "\n"));
        }
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Cli, DownloadModeReplacesTheFile) {
    std::string body(100000, 'd');
    LoopbackServer server = serving({.contentType = "text/plain", .body = body});
    ASSERT_TRUE(server.ok());
    fs::path target = dir_ / "saved.txt";
    std::ofstream(target) << "an older file that is replaced";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ProcessOutcome run = cli({"-d", server.url("http", "/file"), target.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, Not(IsEmpty()));  // the progress meter
    EXPECT_THAT(run.err, Not(HasSubstr("cli:")));
    EXPECT_EQ(test::fileContent(target), body);
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_THAT(entries(dir_), ElementsAre("saved.txt"));
}

// An error page is not what was asked for: -d fails with the status and
// leaves the file as it was, while -o still shows the page.
TEST_F(Cli, DownloadModeSavesOnlyASuccess) {
    struct Case {
        std::string head;  // the status line and any header lines
        std::string body;
        std::string line;  // "" when the body is saved
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\n", "not here", "cli: 404 Not Found"},
        {"HTTP/1.1 404 \r\n", "not here", "cli: 404 Not Found"},
        {"HTTP/1.1 503 Busy, try later\r\n", "", "cli: 503 Busy, try later"},
        {"HTTP/1.1 302 \r\nLocation: /elsewhere\r\n", "", "cli: 302 Found"},
        {"HTTP/1.1 200 OK\r\n", "the file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        std::string answer = c.head + "Content-Length: " + std::to_string(c.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + c.body;
        LoopbackServer server([answer](const LoopbackRequest&) { return LoopbackReply{answer}; });
        ASSERT_TRUE(server.ok());
        fs::path target = dir_ / "saved.txt";
        std::ofstream(target) << "the older file";
        ProcessOutcome run = cli({"-d", server.url("http", "/file"), target.string()});
        EXPECT_THAT(entries(dir_), ElementsAre("saved.txt"));
        if (c.line.empty()) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(test::fileContent(target), c.body);
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(lastLine(run.err), c.line);
            EXPECT_EQ(test::fileContent(target), "the older file");
        }
        ProcessOutcome shown = cli({"-o", server.url("http", "/file")});
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_EQ(shown.out, c.body);
    }
}

TEST_F(Cli, FailedDownloadsLeaveTheFileAsItWas) {
    test::TlsIdentity identity;
    ASSERT_TRUE(identity.ok());
    const std::string older("an older file\0 with its own bytes", 33);
    int closedPort = test::closedPort();
    for (const Failure& failure : failures(closedPort)) {
        SCOPED_TRACE(failure.name);
        std::unique_ptr<LoopbackServer> server = start(failure, identity);
        ASSERT_TRUE(!server || server->ok());
        std::string url = urlOf(failure, server.get(), closedPort);

        fs::path kept = dir_ / "kept";
        fs::create_directory(kept);
        std::ofstream(kept / "saved.txt", std::ios::binary) << older;
        ProcessOutcome run = cli({"-d", url, (kept / "saved.txt").string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(lastLine(run.err), failure.line);
        EXPECT_EQ(test::fileContent(kept / "saved.txt"), older);
        EXPECT_THAT(entries(kept), ElementsAre("saved.txt"));

        fs::path fresh = dir_ / "fresh";
        fs::create_directory(fresh);
        run = cli({"-d", url, (fresh / "saved.txt").string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(entries(fresh), IsEmpty());
        fs::remove_all(kept);
        fs::remove_all(fresh);
    }
}

TEST_F(Cli, DownloadIntoAMissingDirectoryFailsBeforeAsking) {
    LoopbackServer server = serving({.contentType = "text/plain", .body = "x"});
    ASSERT_TRUE(server.ok());
    fs::path target = dir_ / "missing" / "saved.txt";
    ProcessOutcome run = cli({"-d", server.url("http", "/file"), target.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cli: cannot write " + target.string() + ": no such file or directory\n");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Cli, DownloadOverADirectoryLeavesNothingBehind) {
    LoopbackServer server = serving({.contentType = "text/plain", .body = "x"});
    ASSERT_TRUE(server.ok());
    fs::path target = dir_ / "taken";
    fs::create_directories(target / "inside");
    ProcessOutcome run = cli({"-d", server.url("http", "/file"), target.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(lastLine(run.err), "cli: cannot write " + target.string() + ": is a directory");
    EXPECT_THAT(entries(dir_), ElementsAre("taken"));
    EXPECT_THAT(entries(target), ElementsAre("inside"));
}

TEST_F(Cli, WrongUseShowsTheUsage) {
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
        {"-h"},
        {"--HELP"},
        {"--help", "extra"},
        {"--version", url},
        {"-r", "--help"},
        {"-o", "-r"},
        {"-r", "-o", url},
        {"-d", url, "-x"},
        {"-o", ""},
        {"-d", url, ""},
    };
    for (const std::vector<std::string>& arguments : invocations) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        ProcessOutcome run = cli(arguments);
        EXPECT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, usage);
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(Cli, HelpAndVersionGoToStandardOutput) {
    ProcessOutcome help = cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    for (const char* part :
         {"-r URL", "-o URL", "-d URL FILE", "gemini", "known_hosts", "summary", "standard output",
          "Redirects are not followed", "0 when the transfer worked",
          "1 when the transfer or the file failed", "2 for wrong use"}) {
        EXPECT_THAT(help.out, HasSubstr(part));
    }

    ProcessOutcome version = cli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_THAT(version.out, MatchesRegex("quillmoss-fetch [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// cli run with arguments and its standard output on a full device.
ProcessOutcome cliIntoFullDevice(const std::vector<std::string>& arguments) {
    std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh",
                                      QUILLMOSS_CLI};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    return test::runProcess(shell);
}

const std::string fullDevice = "cli: cannot write standard output: no space left on device\n";

TEST_F(Cli, AFullStandardOutputIsAFailure) {
    LoopbackServer server = serving({.contentType = "text/plain", .body = "body"});
    ASSERT_TRUE(server.ok());
    std::string url = server.url("http", "/notes.txt");
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"--version"}, {"-r", url}, {"-o", url}}) {
        SCOPED_TRACE(arguments[0]);
        ProcessOutcome run = cliIntoFullDevice(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, fullDevice);
    }
}

// Each test gets a known hosts store of its own, and a server identity.
class GeminiCli : public Cli {
  protected:
    void SetUp() override {
        Cli::SetUp();
        ASSERT_TRUE(scratch.ok());
        ASSERT_TRUE(identity.ok());
        ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        Cli::TearDown();
    }

    // A server that answers every request with bytes.
    std::unique_ptr<GeminiServer> answering(const std::string& bytes) {
        return std::make_unique<GeminiServer>(
            [bytes](const std::string&) { return GeminiReply{bytes}; }, identity);
    }

    std::string knownHosts() const {
        return test::fileContent(scratch.path() / "quillmoss/known_hosts");
    }
    // The host of each line of the store, in order.
    std::vector<std::string> knownHostNames() const {
        std::vector<std::string> names;
        std::istringstream lines(knownHosts());
        for (std::string line; std::getline(lines, line);) {
            names.push_back(line.substr(0, line.find(' ')));
        }
        return names;
    }

    test::ScratchDirectory scratch;
    test::TlsIdentity identity;
};

TEST_F(GeminiCli, SummaryShowsStatusMetaAndBodyLength) {
    struct Case {
        std::string answer;
        std::string summary;  // after the URL line
    } cases[] = {
        {"20 text/gemini; lang=en\r\n# Title\n",
         "Response Code: 20\nContent Type: text/gemini; lang=en\nContent Length: 8\nLocation: \n"},
        {"20\r\nabc", "Response Code: 20\nContent Type: \nContent Length: 3\nLocation: \n"},
        {"31 gemini://elsewhere/new\r\n",
         "Response Code: 31\nContent Type: \nContent Length: 0\nLocation: "
         "gemini://elsewhere/new\n"},
        {"51 Not found\r\n", "Response Code: 51\nContent Type: \nContent Length: 0\nLocation: \n"},
        {"10 Your name?\r\n", "Response Code: 10\nContent Type: \nContent Length: 0\nLocation: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::unique_ptr<GeminiServer> server = answering(c.answer);
        ASSERT_TRUE(server->ok());
        std::string url = server->url("/page");
        ProcessOutcome run = cli({"-r", url});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "URL: " + url + "\n" + c.summary);
        EXPECT_EQ(run.err, "");
        EXPECT_THAT(server->requests(), ElementsAre(url));  // one request, no redirect followed
    }
}

TEST_F(GeminiCli, OutputModeWritesTheBodyOfASuccessAsIs) {
    std::string body("bytes\0\r\n\xFF end\n", 14);
    std::unique_ptr<GeminiServer> server = answering("20 application/octet-stream\r\n" + body);
    ASSERT_TRUE(server->ok());
    ProcessOutcome run = cli({"-o", server->url("/data")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, body);
    EXPECT_EQ(run.err, "");
}

TEST_F(GeminiCli, AFullStandardOutputIsAFailure) {
    std::unique_ptr<GeminiServer> server = answering("20 text/plain\r\nbody");
    ASSERT_TRUE(server->ok());
    for (const char* option : {"-r", "-o"}) {
        SCOPED_TRACE(option);
        ProcessOutcome run = cliIntoFullDevice({option, server->url("/notes.txt")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, fullDevice);
    }
}

TEST_F(GeminiCli, AnswersWithoutABodyAndFailuresSayWhyInOneLine) {
    struct Case {
        std::string answer;
        std::string line;   // after "cli: "; PORT stands for the server's port
        bool summaryFails;  // -r fails too: no answer came
    } cases[] = {
        {"51 Not found\r\nno body for failures", "51 Not found", false},
        {"44 60\r\n", "44 60", false},
        {"40\r\n", "40", false},
        {"31 gemini://elsewhere/new\r\n", "redirected to gemini://elsewhere/new", false},
        {"10 Your name?\r\n",
         "input requested: Your name? (give the answer as the query of the address)", false},
        {"60 Certificate required\r\n", "client certificates are not supported", false},
        {"HTTP/1.1 200 OK\r\n", "not a Gemini answer from 127.0.0.1:PORT", true},
        {"20 " + std::string(1025, 'm') + "\r\n",
         "answer header longer than 1029 bytes from 127.0.0.1:PORT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.substr(0, 40));
        std::unique_ptr<GeminiServer> server = answering(c.answer);
        ASSERT_TRUE(server->ok());
        std::string line = c.line;
        if (std::size_t at = line.find("PORT"); at != std::string::npos) {
            line.replace(at, 4, std::to_string(server->port()));
        }
        for (std::string mode : {"-o", "-r"}) {
            if (mode == "-r" && !c.summaryFails) {
                continue;
            }
            SCOPED_TRACE(mode);
            ProcessOutcome run = cli({mode, server->url("/page")});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "cli: " + line + "\n");
        }
    }
}

TEST_F(GeminiCli, AddressesThatCannotBeAskedAreRefused) {
    std::string port = std::to_string(test::closedPort());
    struct Case {
        std::string url;
        std::string line;
    } cases[] = {
        {"gemini://127.0.0.1:" + port + "/", "cli: cannot connect to 127.0.0.1:" + port},
        {"GEMINI://127.0.0.1:" + port + "/", "cli: cannot connect to 127.0.0.1:" + port},
        {"gemini://", "cli: not a valid address: gemini://"},
        {"gemini://user@127.0.0.1/", "cli: not a valid address: gemini://user@127.0.0.1/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        for (std::string mode : {"-r", "-o"}) {
            ProcessOutcome run = cli({mode, c.url});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.line + "\n");
        }
    }
}

TEST_F(GeminiCli, DownloadModeSavesTheBodyOfASuccess) {
    std::string body(100000, 'g');
    std::unique_ptr<GeminiServer> server = answering("20 text/plain\r\n" + body);
    ASSERT_TRUE(server->ok());
    fs::path target = dir_ / "saved.txt";
    std::ofstream(target) << "an older file that is replaced";
    ProcessOutcome run = cli({"-d", server->url("/file"), target.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test::fileContent(target), body);
    EXPECT_THAT(entries(dir_), ElementsAre("saved.txt"));
}

TEST_F(GeminiCli, DownloadOfAFailureLeavesTheFileAsItWas) {
    std::unique_ptr<GeminiServer> server = answering("44 60\r\n");
    ASSERT_TRUE(server->ok());
    fs::path target = dir_ / "saved.txt";
    std::ofstream(target) << "the older file";
    ProcessOutcome run = cli({"-d", server->url("/file"), target.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cli: 44 60\n");
    EXPECT_EQ(test::fileContent(target), "the older file");
    EXPECT_THAT(entries(dir_), ElementsAre("saved.txt"));

    fs::path fresh = dir_ / "fresh.txt";
    run = cli({"-d", server->url("/file"), fresh.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(entries(dir_), ElementsAre("saved.txt"));
}

TEST_F(GeminiCli, DownloadIntoAMissingDirectoryFailsBeforeAsking) {
    std::unique_ptr<GeminiServer> server = answering("20 text/plain\r\nx");
    ASSERT_TRUE(server->ok());
    fs::path target = dir_ / "missing" / "saved.txt";
    ProcessOutcome run = cli({"-d", server->url("/file"), target.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "cli: cannot write " + target.string() + ": no such file or directory\n");
    EXPECT_EQ(server->connections(), 0);
}

TEST_F(GeminiCli, TheFirstCertificateIsKeptAndAChangedOneRefused) {
    std::unique_ptr<GeminiServer> server = answering("20 text/plain\r\nfirst");
    ASSERT_TRUE(server->ok());
    ProcessOutcome first = cli({"-o", server->url("/")});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, "first");
    std::string stored = knownHosts();
    EXPECT_THAT(stored,
                StartsWith(server->hostPort() + " " + identity.publicKeyFingerprint() + " "));
    EXPECT_EQ(stored.find('\n'), stored.size() - 1);  // one line

    test::TlsIdentity other;
    ASSERT_TRUE(other.ok());
    server->present(other);
    fs::path target = dir_ / "saved.txt";
    std::ofstream(target) << "kept";
    std::string line = "cli: certificate changed for " + server->hostPort() +
                       " (remove its line from " + scratch / "quillmoss/known_hosts" +
                       " to trust the new one)\n";
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"-r", server->url("/")},
          std::vector<std::string>{"-o", server->url("/")},
          std::vector<std::string>{"-d", server->url("/"), target.string()}}) {
        SCOPED_TRACE(arguments[0]);
        ProcessOutcome run = cli(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, line);
    }
    EXPECT_EQ(test::fileContent(target), "kept");
    EXPECT_EQ(knownHosts(), stored);
    EXPECT_THAT(server->requests(), ElementsAre(server->url("/")));  // none sent to the new key
}

TEST_F(GeminiCli, CertificatesOutOfTheirDatesAreRefused) {
    for (auto [dates, said] : {std::pair{test::CertificateDates::expired, "expired"},
                               std::pair{test::CertificateDates::notYetValid, "not yet valid"}}) {
        SCOPED_TRACE(said);
        test::TlsIdentity dated(dates);
        ASSERT_TRUE(dated.ok());
        GeminiServer server([](const std::string&) { return GeminiReply{"20\r\nbody"}; }, dated);
        ASSERT_TRUE(server.ok());
        ProcessOutcome run = cli({"-o", server.url("/")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "cli: certificate " + std::string(said) + ": " + server.hostPort() + "\n");
        EXPECT_THAT(server.requests(), IsEmpty());
    }
}

TEST_F(GeminiCli, AnUnwritableStoreIsSaidButTheAnswerStillComes) {
    std::ofstream(scratch.path() / "quillmoss") << "a file where the folder should be";
    std::unique_ptr<GeminiServer> server = answering("20 text/plain\r\nbody");
    ASSERT_TRUE(server->ok());
    ProcessOutcome run = cli({"-o", server->url("/")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "body");
    EXPECT_EQ(run.err, "cli: cannot write " + scratch / "quillmoss/known_hosts" +
                           " (not a directory): the certificate of " + server->hostPort() +
                           " is not stored\n");
}

// Each process changes the store under its lock after reading it again, so
// none loses the host another one stored meanwhile.
TEST_F(GeminiCli, ProcessesMeetingNewHostsAtOnceKeepThemAll) {
    constexpr int count = 30;
    std::vector<std::unique_ptr<GeminiServer>> servers;
    std::vector<std::string> hosts;
    for (int i = 0; i < count; ++i) {
        servers.push_back(answering("20 text/plain\r\nbody"));
        ASSERT_TRUE(servers.back()->ok());
        hosts.push_back(servers.back()->hostPort());
    }
    std::vector<ProcessOutcome> runs(count);
    {
        std::vector<std::jthread> starters;
        for (int i = 0; i < count; ++i) {
            starters.emplace_back([&, i] { runs[i] = cli({"-o", servers[i]->url("/")}); });
        }
    }
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(hosts[i]);
        EXPECT_EQ(runs[i].exitCode, 0);
        EXPECT_EQ(runs[i].out, "body");
        EXPECT_EQ(runs[i].err, "");
    }
    EXPECT_THAT(knownHostNames(), testing::UnorderedElementsAreArray(hosts));
}

// Nothing is asked of a server whose certificate cannot be checked.
TEST_F(GeminiCli, AStoreThatCannotBeReadRefusesTheAnswer) {
    std::unique_ptr<GeminiServer> server = answering("20 text/plain\r\nbody");
    ASSERT_TRUE(server->ok());
    fs::path store = scratch.path() / "quillmoss/known_hosts";
    std::string line = server->hostPort() + " " + identity.publicKeyFingerprint() + " 9999999999\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0); }, "not a regular file"},
        {"folder", [&] { fs::create_directory(store); }, "a folder"},
        {"too large",
         [&] {
             std::ofstream(store) << line;
             fs::resize_file(store, 16 << 20 | 1);
         },
         "over 16 MiB"},
        {"bad line", [&] { std::ofstream(store) << line << "127.0.0.1:1 short 5\n"; },
         "bad line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(store);
        fs::create_directories(store.parent_path());
        c.make();
        fs::path target = dir_ / "saved.txt";
        std::ofstream(target) << "kept";
        for (std::vector<std::string> arguments :
             {std::vector<std::string>{"-r", server->url("/")},
              std::vector<std::string>{"-o", server->url("/")},
              std::vector<std::string>{"-d", server->url("/"), target.string()}}) {
            SCOPED_TRACE(arguments[0]);
            ProcessOutcome run = cli(arguments);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "cli: cannot read known hosts (" + c.reason +
                                   "): certificates cannot be checked\n");
        }
        EXPECT_EQ(test::fileContent(target), "kept");
    }
    EXPECT_THAT(server->requests(), IsEmpty());
}

// A store kept in a dotfiles folder stays a link there.
TEST_F(GeminiCli, ALinkedStoreIsWrittenThroughToItsTarget) {
    fs::path dotfiles = scratch.path() / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(scratch.path() / "quillmoss");
    fs::path store = scratch.path() / "quillmoss/known_hosts";
    fs::create_symlink("../dotfiles/known_hosts", store);
    std::unique_ptr<GeminiServer> server = answering("20 text/plain\r\nbody");
    ASSERT_TRUE(server->ok());
    ProcessOutcome run = cli({"-o", server->url("/")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::is_symlink(store));
    EXPECT_THAT(knownHostNames(), ElementsAre(server->hostPort()));

    // One that points into a folder that is not there is not followed.
    fs::remove_all(dotfiles);
    run = cli({"-o", server->url("/")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "body");
    EXPECT_EQ(run.err, "cli: cannot write " + store.string() + " (links into a missing folder " +
                           dotfiles.string() + "): the certificate of " + server->hostPort() +
                           " is not stored\n");
    EXPECT_FALSE(fs::exists(dotfiles));
}

}  // namespace
}  // namespace quillmoss
