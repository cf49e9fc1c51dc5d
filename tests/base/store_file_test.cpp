#include "base/store_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/ordinary_user.h"
#include "support/scratch_directory.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A change that adds a line.
StoreChange adding(const std::string& line) {
    return [line](const std::string& current) { return current + line + "\n"; };
}

std::string describe(const StoreUpdate& update) {
    const char* names[] = {"changed", "unchanged", "cannot read", "cannot write"};
    std::string text = names[int(update.outcome)];
    return update.reason.empty() ? text : text + ": " + update.reason;
}

class StoreFile : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(scratch.ok()); }

    test::ScratchDirectory scratch;
    std::string path = scratch / "store";
};

TEST_F(StoreFile, ReadingRefusesWhatCannotBeReadWholeAtOnce) {
    fs::create_directory(scratch / "folder");
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);  // no writer: a blocking open waits
    writeText(scratch / "full", std::string(100, 'x'));
    writeText(scratch / "over", std::string(101, 'x'));
    writeText(scratch / "crlf", "a\r\nb\0c");
    fs::create_symlink("full", scratch / "link");
    fs::create_symlink("nowhere", scratch / "dangling");
    struct Case {
        std::string path;
        bool ok;
        std::string contentOrReason;
    } cases[] = {
        {scratch / "missing", true, ""},
        {scratch / "missing/below", true, ""},
        {scratch / "full/below", true, ""},
        {scratch / "dangling", true, ""},
        {scratch / "full", true, std::string(100, 'x')},
        {scratch / "link", true, std::string(100, 'x')},
        {scratch / "crlf", true, "a\r\nb"},
        {scratch / "over", false, "over 100 bytes"},
        {scratch / "folder", false, "a folder"},
        {scratch / "fifo", false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        StoreRead read = readStoreFile(c.path, 100);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.ok ? read.content : read.reason, c.contentOrReason);
    }
    EXPECT_EQ(readStoreFile(scratch / "over", std::size_t(16) << 20).content,
              std::string(101, 'x'));
    EXPECT_EQ(readStoreFile(scratch / "full", 99).reason, "over 99 bytes");
}

TEST_F(StoreFile, AFileThatMayNotBeReadIsRefused) {
    writeText(path, "private");
    ::chmod(path.c_str(), 0);
    std::string said = test::asOrdinaryUser(scratch.path(), [this] {
        StoreRead read = readStoreFile(path, 100);
        return read.ok ? "read " + read.content : read.reason;
    });
    EXPECT_EQ(said, "permission denied");
}

TEST_F(StoreFile, AChangeSeesTheFileAsItIsAndReplacesItWhole) {
    std::string nested = scratch / "made/for/it/store";
    EXPECT_EQ(describe(updateStoreFile(nested, 100, adding("one"))), "changed");
    EXPECT_EQ(test::fileContent(nested), "one\n");
    EXPECT_EQ(describe(updateStoreFile(nested, 100, adding("two"))), "changed");
    EXPECT_EQ(test::fileContent(nested), "one\ntwo\n");
    // Only the file and its lock are left beside it.
    EXPECT_EQ(test::entryNames(fs::path(nested).parent_path()),
              (std::set<std::string>{"store", "store.lock"}));

    std::string seen = "(not called)";
    StoreUpdate update = updateStoreFile(nested, 100, [&seen](const std::string& current) {
        seen = current;
        return std::nullopt;
    });
    EXPECT_EQ(describe(update), "unchanged");
    EXPECT_EQ(seen, "one\ntwo\n");
    EXPECT_EQ(describe(updateStoreFile(nested, 100, [](const std::string& c) { return c; })),
              "unchanged");

    // What could not be read back is not written.
    EXPECT_EQ(describe(updateStoreFile(nested, 10, adding("three"))),
              "cannot write: it would pass 10 bytes");
    EXPECT_EQ(test::fileContent(nested), "one\ntwo\n");
}

TEST_F(StoreFile, AFileThatCannotBeReadIsLeftAlone) {
    writeText(path, std::string(101, 'x'));
    fs::create_directory(scratch / "folder");
    for (const auto& [where, reason] :
         {std::pair{path, "over 100 bytes"}, std::pair{scratch / "folder", "a folder"}}) {
        SCOPED_TRACE(where);
        bool called = false;
        StoreUpdate update = updateStoreFile(where, 100, [&called](const std::string&) {
            called = true;
            return "replaced";
        });
        EXPECT_EQ(describe(update), std::string("cannot read: ") + reason);
        EXPECT_FALSE(called);
    }
    EXPECT_EQ(test::fileContent(path), std::string(101, 'x'));
    EXPECT_TRUE(fs::is_directory(scratch / "folder"));
}

TEST_F(StoreFile, AFileKeepsItsPermissions) {
    updateStoreFile(path, 100, adding("new"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ::chmod(path.c_str(), 0640);
    updateStoreFile(path, 100, adding("more"));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(test::fileContent(path), "new\nmore\n");
}

TEST_F(StoreFile, AReadOnlyFileIsNotReplaced) {
    writeText(path, "kept\n");
    ::chmod(path.c_str(), 0444);
    std::string said = test::asOrdinaryUser(
        scratch.path(), [this] { return describe(updateStoreFile(path, 100, adding("new"))); });
    EXPECT_EQ(said, "cannot write: permission denied");
    EXPECT_EQ(test::fileContent(path), "kept\n");
}

// Processes that change the file at once each see what the others wrote.
TEST_F(StoreFile, ProcessesChangingItAtOnceLoseNothing) {
    constexpr int processes = 30;
    constexpr int changesEach = 5;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t child = ::fork();
        if (child == 0) {
            // All start when the gate closes.
            ::close(gate[1]);
            char byte;
            while (::read(gate[0], &byte, 1) > 0) {
            }
            bool ok = true;
            for (int c = 0; c < changesEach; ++c) {
                std::string line = std::to_string(p) + "." + std::to_string(c);
                ok = updateStoreFile(path, 1 << 20, adding(line)).ok() && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> lines;
    std::istringstream in(test::fileContent(path));
    for (std::string line; std::getline(in, line);) {
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), std::size_t(processes * changesEach));
    EXPECT_TRUE(lines.contains("0.0"));
    EXPECT_TRUE(lines.contains("29.4"));
}

// A store kept in a dotfiles folder stays a link there.
TEST_F(StoreFile, ALinkedFileIsWrittenThroughToItsTarget) {
    fs::create_directories(scratch / "dotfiles");
    writeText(scratch / "dotfiles/store", "old\n");
    fs::create_directories(scratch / "data");
    fs::create_symlink("../dotfiles/store", scratch / "data/store");  // relative to its folder
    fs::create_symlink(scratch / "data/store", scratch / "chained");

    for (const char* name : {"data/store", "chained"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(describe(updateStoreFile(scratch / name, 100, adding(name))), "changed");
    }
    EXPECT_TRUE(fs::is_symlink(scratch / "data/store"));
    EXPECT_TRUE(fs::is_symlink(scratch / "chained"));
    EXPECT_EQ(test::fileContent(scratch / "dotfiles/store"), "old\ndata/store\nchained\n");
    // Both names took the one lock, beside the target.
    EXPECT_EQ(test::entryNames(scratch / "dotfiles"),
              (std::set<std::string>{"store", "store.lock"}));
    EXPECT_EQ(test::entryNames(scratch / "data"), std::set<std::string>{"store"});

    // A link to a file that is not there yet makes it.
    fs::create_symlink("dotfiles/later", scratch / "later");
    EXPECT_EQ(describe(updateStoreFile(scratch / "later", 100, adding("first"))), "changed");
    EXPECT_TRUE(fs::is_symlink(scratch / "later"));
    EXPECT_EQ(test::fileContent(scratch / "dotfiles/later"), "first\n");
}

TEST_F(StoreFile, ALinkIntoAPlaceThatCannotBeWrittenIsRefused) {
    fs::create_symlink(scratch / "missing/store", scratch / "into-missing");
    fs::create_symlink("loop-b", scratch / "loop-a");
    fs::create_symlink("loop-a", scratch / "loop-b");
    struct Case {
        std::string link;
        std::string said;
    } cases[] = {
        {"into-missing", "cannot write: links into a missing folder " + (scratch / "missing")},
        {"loop-a", "cannot write: too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(describe(updateStoreFile(scratch / c.link, 100, adding("x"))), c.said);
    }
    EXPECT_FALSE(fs::exists(scratch / "missing"));  // no folder is made for a link

    fs::create_directory(scratch / "locked");
    writeText(scratch / "locked/store", "kept\n");
    fs::create_symlink(scratch / "locked/store", path);
    ::chmod((scratch / "locked").c_str(), 0555);
    std::string said = test::asOrdinaryUser(
        scratch.path(), [this] { return describe(updateStoreFile(path, 100, adding("new"))); });
    ::chmod((scratch / "locked").c_str(), 0755);
    EXPECT_EQ(said, "cannot write: links to " + (scratch / "locked/store") + ": permission denied");
    EXPECT_EQ(test::fileContent(scratch / "locked/store"), "kept\n");
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_THAT(test::entryNames(scratch / "locked"), ElementsAre("store"));
}

}  // namespace
}  // namespace quillmoss
