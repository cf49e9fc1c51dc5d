#include "nav/page_loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/shell.h"
#include "nav/page_state.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;

class OpenFile : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quillmoss-open-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    void expectPage(const std::string& url, const std::string& type, const std::string& body) {
        EXPECT_EQ(pageState.url, url);
        EXPECT_EQ(pageState.contentType, type);
        EXPECT_EQ(pageState.body, body);
    }

    fs::path dir_;
};

TEST_F(OpenFile, ReadsTheBytesUnchangedAndAsksForALayout) {
    std::string bytes("line\r\n\0\xFF end", 11);
    std::string path = write("notes.txt", bytes);
    scrollY = 99;
    EXPECT_TRUE(openFile(path));
    expectPage(path, "text/plain", bytes);
    EXPECT_TRUE(needsLayout);
    EXPECT_TRUE(newPageStored);
    EXPECT_EQ(scrollY, 99);
}

TEST_F(OpenFile, TakesTheTypeFromTheEnding) {
    EXPECT_TRUE(openFile(write("a.md", "# x")));
    EXPECT_EQ(pageState.contentType, "text/markdown");
    EXPECT_TRUE(openFile(write("b.gopher", "")));
    EXPECT_EQ(pageState.contentType, "text/gopher");
}

TEST_F(OpenFile, RefusalsKeepThePreviousPage) {
    std::string kept = write("kept.txt", "kept");
    ASSERT_TRUE(openFile(kept));
    needsLayout = false;
    newPageStored = false;

    std::string unreadable = write("locked.txt", "secret");
    ::chmod(unreadable.c_str(), 0);
    bool canStillRead = std::ifstream(unreadable).good();  // root reads anything

    EXPECT_FALSE(openFile(write("notes.TXT", "x")));  // endings are case-sensitive
    EXPECT_FALSE(openFile(write("page.htm", "x")));
    EXPECT_FALSE(openFile((dir_ / "missing.txt").string()));
    EXPECT_FALSE(openFile(""));
    if (!canStillRead) {
        EXPECT_FALSE(openFile(unreadable));
    }
    expectPage(kept, "text/plain", "kept");
    EXPECT_FALSE(needsLayout);
    EXPECT_FALSE(newPageStored);
}

// Files that would block the window forever or fill the memory: refused at
// once, before a byte is read, and the page stays.
TEST_F(OpenFile, RefusesFilesThatAreNotRegularOrTooLarge) {
    std::string kept = write("kept.txt", "kept");
    ASSERT_TRUE(openFile(kept));

    std::string fifo = (dir_ / "pipe.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string zero = (dir_ / "zero.txt").string();
    fs::create_symlink("/dev/zero", zero);
    std::string huge = (dir_ / "huge.txt").string();
    fs::resize_file(write("huge.txt", ""), 50'000'001);  // sparse: no time, no disk
    std::string limit = (dir_ / "limit.txt").string();
    fs::resize_file(write("limit.txt", ""), 50'000'000);

    for (const std::string& path : {fifo, zero, huge}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(openFile(path));
        expectPage(kept, "text/plain", "kept");
    }
    EXPECT_TRUE(openFile(limit));
    EXPECT_EQ(pageState.body.size(), 50'000'000u);
}

TEST_F(OpenFile, DirectoryWithAKnownEndingOpensEmpty) {
    fs::create_directory(dir_ / "site.html");
    std::string path = (dir_ / "site.html").string();
    EXPECT_TRUE(openFile(path));
    expectPage(path, "text/html", "");
}

}  // namespace
}  // namespace quillmoss
