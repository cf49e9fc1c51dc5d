#include "net/downloads.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/loopback_server.h"
#include "support/scratch_directory.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;
using test::entryNames;
using test::fileContent;
using test::HttpAnswer;
using test::LoopbackRequest;
using test::LoopbackServer;
using test::ScratchDirectory;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

// A server answering each listed path with its answer, and anything else
// with a 404 page.
LoopbackServer serving(std::map<std::string, HttpAnswer> answers) {
    return LoopbackServer([answers](const LoopbackRequest& request) {
        auto found = answers.find(request.target);
        HttpAnswer missing{.status = 404, .contentType = "text/plain", .body = "not found\n"};
        return test::httpAnswer(request, found == answers.end() ? missing : found->second);
    });
}

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

bool anyExecuteBit(const fs::path& path) {
    fs::perms perms = fs::status(path).permissions();
    return (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
           fs::perms::none;
}

TEST(PlainFileName, OnlyOneNameInsideTheDirectory) {
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {
        {"report.pdf", true},
        {"a b.txt", true},
        {"a.b.c", true},
        {"trailing.", true},
        {"a%2F..%2Fb", true},  // escapes are not decoded: a name like any other
        {"caf\xC3\xA9.txt", true},
        {"", false},
        {".", false},
        {"..", false},
        {".profile", false},  // hidden, and "dldir ~" would put it at home
        {".bashrc", false},
        {"...", false},
        {"a/b", false},
        {"a\\b", false},
        {"..\\boot.ini", false},
        {"c:x", false},
        {"a*", false},
        {"a?", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {std::string("a\0b", 3), false},
        {"a\x01", false},
        {"tab\there", false},
        {"line\n", false},
        {"\x1F", false},
        {"del\x7F", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << testing::PrintToString(c.name);
    }
}

class DownloadToFile : public testing::Test {
  protected:
    // Where the downloads go; created by the download itself.
    std::string directory() const { return scratch / "downloads"; }

    ScratchDirectory scratch;
    std::string path;
    std::string contentType;
};

TEST_F(DownloadToFile, SavesTheLastPathSegmentWithTheServersType) {
    LoopbackServer server = serving({
        {"/files/report.pdf", {.contentType = "application/pdf", .body = "%PDF-1.4 body"}},
        {"/files/data.bin", {.body = "untyped"}},
    });
    ASSERT_TRUE(server.ok() && scratch.ok());

    ASSERT_TRUE(
        downloadToFile(server.url("http", "/files/report.pdf"), directory(), path, contentType));
    EXPECT_EQ(path, directory() + "/report.pdf");
    EXPECT_EQ(contentType, "application/pdf");
    EXPECT_EQ(fileContent(path), "%PDF-1.4 body");
    EXPECT_FALSE(anyExecuteBit(path));

    contentType = "earlier";
    ASSERT_TRUE(
        downloadToFile(server.url("http", "/files/data.bin"), directory(), path, contentType));
    EXPECT_EQ(contentType, "earlier") << "no Content-Type leaves it unchanged";
    EXPECT_EQ(fileContent(path), "untyped");
    EXPECT_EQ(entryNames(directory()), (std::set<std::string>{"report.pdf", "data.bin"}));
}

// An answer whose status is a failure saves nothing, however it is sent, and
// says the status with the server's reason or the standard one.
TEST_F(DownloadToFile, AFailureStatusSavesNothingAndSaysIt) {
    ASSERT_TRUE(scratch.ok());
    std::string errorPage = "<h1>Not here</h1>" + std::string(100000, ' ');
    auto answer = [&errorPage](const std::string& statusLine, const std::string& body) {
        return statusLine +
               "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    };
    struct Case {
        std::string bytes;
        std::string message;  // "" when the body is saved
    } cases[] = {
        {answer("HTTP/1.1 404 Not Found", errorPage), "404 Not Found"},
        {answer("HTTP/1.1 404 ", errorPage), "404 Not Found"},
        {answer("HTTP/1.1 404", errorPage), "404 Not Found"},
        {answer("HTTP/1.0 410 Gone for good", errorPage), "410 Gone for good"},
        {answer("HTTP/1.1 403 Forbidden\x01", errorPage), "403 Forbidden"},
        {answer("HTTP/1.1 500 Internal Server Error", ""), "500 Internal Server Error"},
        {answer("HTTP/1.1 503 ", ""), "503 Service Unavailable"},
        {answer("HTTP/1.1 599 ", "x"), "599"},
        {answer("HTTP/1.1 301 Moved Permanently\r\nLocation: /elsewhere.pdf", "moved"),
         "301 Moved Permanently"},
        {answer("HTTP/1.1 304 ", ""), "304 Not Modified"},
        // Only the final answer's status counts.
        {"HTTP/1.1 100 Continue\r\n\r\n" + answer("HTTP/1.1 404 Nope", errorPage), "404 Nope"},
        {answer("HTTP/1.1 200 OK", "the report"), ""},
        {answer("HTTP/1.1 206 ", "part"), ""},
        {answer("HTTP/1.1 204 No Content", ""), ""},
    };
    fs::create_directory(directory());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, c.bytes.find("Content-Type")));
        writeFile(directory() + "/report.pdf", "an earlier download");
        LoopbackServer server([&c](const LoopbackRequest&) { return c.bytes; });
        ASSERT_TRUE(server.ok());
        DownloadFailure failure;
        path.clear();
        bool saved = downloadToFile(server.url("http", "/files/report.pdf"), directory(), path,
                                    contentType, &failure);
        EXPECT_EQ(fileContent(directory() + "/report.pdf"), "an earlier download");
        if (c.message.empty()) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(path, directory() + "/report (1).pdf");
            EXPECT_EQ(entryNames(directory()),
                      (std::set<std::string>{"report.pdf", "report (1).pdf"}));
            fs::remove(path);
        } else {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(failure.refused);
            EXPECT_EQ(failure.reason, c.message);
            EXPECT_EQ(path, "");
            EXPECT_THAT(entryNames(directory()), ElementsAre("report.pdf"));
        }
    }
}

TEST_F(DownloadToFile, GopherItemIsSavedUnderItsSelectorsName) {
    LoopbackServer server([](const LoopbackRequest& request) {
        return request.method.empty() ? "bytes of " + request.target : std::string();
    });
    ASSERT_TRUE(server.ok() && scratch.ok());
    ASSERT_TRUE(
        downloadToFile(server.url("gopher", "/9/pub/tool.tar"), directory(), path, contentType));
    EXPECT_EQ(path, directory() + "/tool.tar");
    EXPECT_EQ(fileContent(path), "bytes of /pub/tool.tar");
    EXPECT_EQ(contentType, "");
}

TEST_F(DownloadToFile, RefusedNameRequestsNothingAndCreatesNothing) {
    LoopbackServer server = serving({});
    ASSERT_TRUE(server.ok() && scratch.ok());
    for (const char* urlPath : {"/files/", "/", "/files/a\\b", "/files/c:d", "/files/a|b",
                                "/files/%22%3E<x>", "/files/.."}) {
        SCOPED_TRACE(urlPath);
        std::string url = server.url("http", urlPath);
        EXPECT_FALSE(downloadToFile(url, directory(), path, contentType));
        EXPECT_EQ(path, "");
    }
    EXPECT_FALSE(downloadToFile("", directory(), path, contentType));
    EXPECT_FALSE(downloadToFile("not a url", directory(), path, contentType));
    EXPECT_THAT(server.requests(), IsEmpty());
    EXPECT_FALSE(fs::exists(directory()));
}

TEST_F(DownloadToFile, KeepsExactlyTheSizeLimit) {
    ASSERT_TRUE(scratch.ok());
    struct Case {
        std::size_t size;
        bool announced;
        bool saved;
    } cases[] = {
        {std::size_t(maxDownloadBytes), true, true},
        {std::size_t(maxDownloadBytes) + 1, true, false},
        {std::size_t(maxDownloadBytes) + 1, false, false},  // the closed connection ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.announced ? " announced" : " unannounced"));
        // The head from the scripted answer, the body appended in one go.
        LoopbackServer server([c](const LoopbackRequest& request) {
            std::string bytes = test::httpAnswer(request, {.contentType = "application/zip",
                                                           .announcedLength = c.size,
                                                           .announceLength = c.announced});
            bytes.append(c.size, 'z');
            return bytes;
        });
        ASSERT_TRUE(server.ok());
        EXPECT_EQ(downloadToFile(server.url("http", "/big.zip"), directory(), path, contentType),
                  c.saved);
        if (c.saved) {
            EXPECT_THAT(entryNames(directory()), ElementsAre("big.zip"));
            EXPECT_EQ(fs::file_size(path), c.size);
            fs::remove(path);
        } else {
            EXPECT_THAT(entryNames(directory()), IsEmpty()) << "not even the temporary file";
        }
    }
}

TEST(NumberedFileName, TheNumberGoesBeforeTheEnding) {
    struct Case {
        std::string name;
        int n;
        std::string numbered;
    } cases[] = {
        {"notes.txt", 0, "notes.txt"},
        {"notes.txt", 1, "notes (1).txt"},
        {"notes.txt", 12, "notes (12).txt"},
        {"README", 2, "README (2)"},
        {"my.report.pdf", 1, "my.report (1).pdf"},
        {"archive.tar.gz", 1, "archive (1).tar.gz"},
        {"archive.TAR.xz", 1, "archive (1).TAR.xz"},
        {"backup.tar", 1, "backup (1).tar"},
        {"x.tar.gz", 3, "x (3).tar.gz"},
        {"tar.gz", 1, "tar (1).gz"},
        {"notes.tar.txt.gz", 1, "notes.tar.txt (1).gz"},
        {"trailing.", 1, "trailing (1)."},
        {"a b.txt", 1, "a b (1).txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberedFileName(c.name, c.n), c.numbered) << c.name << " " << c.n;
    }
}

TEST_F(DownloadToFile, ATakenNameGetsTheNextFreeNumber) {
    std::string body = "first";
    LoopbackServer server([&body](const LoopbackRequest& request) {
        return test::httpAnswer(request, {.contentType = "text/plain", .body = body});
    });
    ASSERT_TRUE(server.ok() && scratch.ok());
    std::string url = server.url("http", "/files/notes.txt");
    ASSERT_TRUE(downloadToFile(url, directory(), path, contentType));
    EXPECT_EQ(path, directory() + "/notes.txt");
    body = "second";
    ASSERT_TRUE(downloadToFile(url, directory(), path, contentType));
    EXPECT_EQ(path, directory() + "/notes (1).txt");
    EXPECT_EQ(fileContent(directory() + "/notes.txt"), "first");
    EXPECT_EQ(fileContent(path), "second");

    // Whatever holds a name keeps it, a link not followed, a directory not
    // entered: the next number is taken.
    writeFile(scratch / "outside", "not a download");
    fs::create_symlink(scratch / "outside", directory() + "/notes (2).txt");
    fs::create_symlink(scratch / "nowhere", directory() + "/notes (3).txt");
    fs::create_directory(directory() + "/notes (4).txt");
    body = "third";
    ASSERT_TRUE(downloadToFile(url, directory(), path, contentType));
    EXPECT_EQ(path, directory() + "/notes (5).txt");
    EXPECT_EQ(fileContent(path), "third");
    EXPECT_EQ(fileContent(scratch / "outside"), "not a download");
    EXPECT_FALSE(fs::exists(scratch / "nowhere"));
    EXPECT_THAT(entryNames(directory() + "/notes (4).txt"), IsEmpty());
    EXPECT_EQ(entryNames(directory()),
              (std::set<std::string>{"notes.txt", "notes (1).txt", "notes (2).txt", "notes (3).txt",
                                     "notes (4).txt", "notes (5).txt"}));
}

// Downloads of one name that finish together each get a name of their own:
// no check of a name can be overtaken by another download taking it.
TEST_F(DownloadToFile, DownloadsOfOneNameFinishingTogetherKeepEveryFile) {
    ASSERT_TRUE(scratch.ok());
    constexpr int downloads = 8;
    // Each server answers once every download has asked, so the transfers
    // end at about the same time.
    std::mutex mutex;
    std::condition_variable allAsked;
    int asked = 0;
    std::vector<std::unique_ptr<LoopbackServer>> servers;
    for (int i = 0; i < downloads; ++i) {
        servers.push_back(std::make_unique<LoopbackServer>([&, i](const LoopbackRequest& request) {
            std::unique_lock lock(mutex);
            ++asked;
            allAsked.notify_all();
            allAsked.wait_for(lock, std::chrono::seconds(10), [&] { return asked >= downloads; });
            return test::httpAnswer(request, {.body = "body " + std::to_string(i)});
        }));
        ASSERT_TRUE(servers.back()->ok());
    }
    fs::create_directory(directory());
    std::vector<std::string> paths(downloads);
    std::vector<std::thread> threads;
    for (int i = 0; i < downloads; ++i) {
        threads.emplace_back([&, i] {
            std::string type;
            downloadToFile(servers[std::size_t(i)]->url("http", "/same.txt"), directory(),
                           paths[std::size_t(i)], type);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::string> expectedNames;
    std::set<std::string> expectedBodies;
    std::set<std::string> bodies;
    for (int i = 0; i < downloads; ++i) {
        expectedNames.insert(numberedFileName("same.txt", i));
        expectedBodies.insert("body " + std::to_string(i));
        bodies.insert(fileContent(paths[std::size_t(i)]));
    }
    EXPECT_EQ(entryNames(directory()), expectedNames);
    EXPECT_EQ(bodies, expectedBodies);
}

TEST_F(DownloadToFile, FailedTransferLeavesNoFileAndKeepsTheEarlierOne) {
    LoopbackServer server = serving({
        {"/short/report.pdf",
         {.contentType = "application/pdf", .body = "ten bytes!", .announcedLength = 100}},
    });
    ASSERT_TRUE(server.ok() && scratch.ok());
    fs::create_directory(directory());
    writeFile(directory() + "/report.pdf", "earlier download");
    fs::create_directory(scratch / "local");
    writeFile(scratch / "local/report.pdf", "a local file");

    for (std::string url :
         {server.url("http", "/short/report.pdf"),
          "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/report.pdf",
          "file://" + (scratch / "local/report.pdf"),
          "ftp://127.0.0.1:" + std::to_string(server.port()) + "/report.pdf"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(downloadToFile(url, directory(), path, contentType));
        EXPECT_THAT(entryNames(directory()), ElementsAre("report.pdf"));
        EXPECT_EQ(fileContent(directory() + "/report.pdf"), "earlier download");
    }
    EXPECT_EQ(path, "");
}

TEST_F(DownloadToFile, CreatesOnlyTheLastDirectoryLevel) {
    LoopbackServer server = serving({{"/a.txt", {.contentType = "text/plain", .body = "a"}}});
    ASSERT_TRUE(server.ok() && scratch.ok());
    std::string url = server.url("http", "/a.txt");

    EXPECT_FALSE(downloadToFile(url, scratch / "missing/downloads", path, contentType));
    EXPECT_FALSE(fs::exists(scratch / "missing"));

    writeFile(scratch / "plain-file", "not a directory");
    EXPECT_FALSE(downloadToFile(url, scratch / "plain-file", path, contentType));
    EXPECT_EQ(fileContent(scratch / "plain-file"), "not a directory");

    ASSERT_TRUE(downloadToFile(url, directory(), path, contentType));
    EXPECT_EQ(fileContent(directory() + "/a.txt"), "a");
    EXPECT_EQ(server.requests().size(), 1u) << "no transfer without a place to save to";
}

// Whether another process could take the lock of the file at path now.
bool lockIsFree(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return free;
}

const char* const temporaryPattern = "\\.quillmoss-[A-Za-z0-9]{6}\\.part";

TEST(TemporaryFiles, ANameNoDownloadCanHaveLockedWhileOpen) {
    ScratchDirectory dir;
    ASSERT_TRUE(dir.ok());
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string path;
        std::FILE* file = createTemporaryFile(dir.path().string(), path);
        ASSERT_TRUE(file);
        EXPECT_FALSE(lockIsFree(path));
        std::fclose(file);
        EXPECT_TRUE(lockIsFree(path));
        std::string name = fs::path(path).filename().string();
        EXPECT_THAT(name, MatchesRegex(temporaryPattern));
        EXPECT_FALSE(isPlainFileName(name));
        names.insert(name);
    }
    EXPECT_EQ(entryNames(dir.path()), names) << "twenty files of their own";
    std::string path;
    EXPECT_EQ(createTemporaryFile(dir / "missing", path), nullptr);
    EXPECT_EQ(path, "");
}

// Sets the time a file (a link itself, not its target) was last written to
// a day and an hour ago.
void makeOld(const fs::path& path) {
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 25 * 60 * 60;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// What a killed browser left behind goes; a download still running, a
// recent one and every file of another name stay, the user's own and those
// the browser saved alike.
TEST(TemporaryFiles, StartUpRemovesOnlyStaleUnlockedOnes) {
    ScratchDirectory dir;
    ASSERT_TRUE(dir.ok());
    LoopbackServer server = serving({{"/files/tmp2024", {.body = "saved with :dl"}}});
    ASSERT_TRUE(server.ok());
    std::string saved;
    std::string type;
    ASSERT_TRUE(
        downloadToFile(server.url("http", "/files/tmp2024"), dir.path().string(), saved, type));
    ASSERT_EQ(saved, dir / "tmp2024");

    const std::string stale = ".quillmoss-Ab3xY9.part";
    const std::string recent = ".quillmoss-Recent.part";
    const std::string running = ".quillmoss-Runnin.part";
    for (const std::string& name :
         {stale, recent, running, std::string(".quillmoss-Cd4zW0.part"), std::string("tmp2023"),
          std::string("tmp1"), std::string("report.pdf"), std::string(".quillmoss-short.part"),
          std::string(".quillmoss-ab_cd1.part"), std::string(".quillmoss-Ab3xY9.partial"),
          std::string("quillmoss-Ab3xY9.part"), std::string(".quillmoss-Ab3xY9.part~")}) {
        writeFile(dir / name, "part");
    }
    fs::create_directory(dir / ".quillmoss-Folder.part");
    writeFile(dir / "outside", "not ours");
    fs::create_symlink(dir / "outside", dir / ".quillmoss-Linked.part");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename() != recent) {
            makeOld(entry.path());
        }
    }
    int held = ::open((dir / running).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // a download of another browser

    std::set<std::string> before = entryNames(dir.path());
    removeStaleTemporaryFiles(dir.path().string());
    ::close(held);
    before.erase(stale);
    before.erase(".quillmoss-Cd4zW0.part");
    EXPECT_EQ(entryNames(dir.path()), before);
    EXPECT_EQ(fileContent(dir / "tmp2024"), "saved with :dl");
    EXPECT_EQ(fileContent(dir / "outside"), "not ours");
    removeStaleTemporaryFiles((dir / "missing").c_str());  // no directory: nothing to do
}

}  // namespace
}  // namespace quillmoss
