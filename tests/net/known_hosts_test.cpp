#include "net/known_hosts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_directory.h"

namespace quillmoss {
namespace {

namespace fs = std::filesystem;

const std::string keyA(64, 'a');
const std::string keyB(64, 'b');
constexpr std::int64_t now = 1'700'000'000;

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each test keeps its store in a scratch directory of its own.
class KnownHosts : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        const char* home = ::getenv("HOME");
        savedHome = home ? std::optional<std::string>(home) : std::nullopt;
        ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
        path = knownHostsPath();
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        if (savedHome) {
            ::setenv("HOME", savedHome->c_str(), 1);
        }
    }

    test::ScratchDirectory scratch;
    std::string path;
    std::optional<std::string> savedHome;
};

TEST_F(KnownHosts, PathFollowsTheDataHome) {
    EXPECT_EQ(path, (scratch.path() / "quillmoss" / "known_hosts").string());
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(knownHostsPath(), "/home/someone/.local/share/quillmoss/known_hosts");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(knownHostsPath(), "/home/someone/.local/share/quillmoss/known_hosts");
    ::unsetenv("HOME");
    EXPECT_EQ(knownHostsPath(), "");
}

TEST_F(KnownHosts, LinesThatDoNotParseAreRefused) {
    struct Case {
        std::string line;
        bool valid;
    } cases[] = {
        {"example.org:1965 " + keyA + " 1700000000", true},
        {"[::1]:1965 " + keyA + " 0", true},
        {"example.org:1965 " + keyA + " -5", true},
        {"example.org " + keyA + " 1700000000", false},
        {":1965 " + keyA + " 1700000000", false},
        {"example.org: " + keyA + " 1700000000", false},
        {"example.org:1965 " + std::string(63, 'a') + " 1700000000", false},
        {"example.org:1965 " + std::string(64, 'A') + " 1700000000", false},
        {"example.org:1965 " + std::string(64, 'g') + " 1700000000", false},
        {"example.org:1965 " + keyA, false},
        {"example.org:1965 " + keyA + " soon", false},
        {"example.org:1965 " + keyA + " 17e9", false},
        {"example.org:1965 " + keyA + " 99999999999999999999999", false},
        {"example.org:1965 " + keyA + " 1700000000 extra", false},
        {"example.org:1965  " + keyA + " 1700000000", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<KnownHost> host = parseKnownHostLine(c.line);
        ASSERT_EQ(host.has_value(), c.valid);
        if (host) {
            EXPECT_EQ(formatKnownHostLine(*host), c.line);
        }
    }
}

TEST_F(KnownHosts, ReadingSkipsBadLinesAndRefusesStrangeFiles) {
    writeText(path, std::string("garbage\n\xff\xfe\x00\x01\n", 13) + "example.org:1965 " + keyA +
                        " 5\r\nbad.example:1 short 5\nother.example:1965 " + keyB + " 6");
    std::vector<KnownHost> hosts = readKnownHosts(path);
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].hostPort, "example.org:1965");
    EXPECT_EQ(hosts[0].notAfter, 5);
    EXPECT_EQ(hosts[1].fingerprint, keyB);

    writeText(path, "example.org:1965 " + keyA + " 5\n" + std::string(maxKnownHostsBytes, '#'));
    EXPECT_TRUE(readKnownHosts(path).empty());
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_TRUE(readKnownHosts(path).empty());
    EXPECT_TRUE(readKnownHosts(scratch / "missing").empty());
}

TEST_F(KnownHosts, WritingMakesTheFoldersAndReadsBack) {
    std::vector<KnownHost> hosts = {{"example.org:1965", keyA, 5}, {"[::1]:70", keyB, 6}};
    ASSERT_TRUE(writeKnownHosts(path, hosts));
    EXPECT_EQ(test::fileContent(path),
              "example.org:1965 " + keyA + " 5\n[::1]:70 " + keyB + " 6\n");
    std::vector<KnownHost> back = readKnownHosts(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].hostPort, "[::1]:70");
    EXPECT_EQ(test::entryNames(fs::path(path).parent_path()), std::set<std::string>{"known_hosts"});
}

// A crash between writing the temporary file and the rename leaves the old
// file whole beside it; later reads and writes go on from the old file.
TEST_F(KnownHosts, ALeftoverTemporaryFileLeavesTheStoreIntact) {
    ASSERT_TRUE(writeKnownHosts(path, {{"example.org:1965", keyA, now + 100}}));
    std::string before = test::fileContent(path);
    std::string leftover = path + ".Xy12Zq";
    writeText(leftover, "other.example:1965 " + keyB.substr(0, 20));

    std::vector<KnownHost> hosts = readKnownHosts(path);
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].fingerprint, keyA);
    EXPECT_EQ(test::fileContent(path), before);

    EXPECT_TRUE(checkKnownHost({"other.example:1965", keyB, now + 100}, now).accepted);
    hosts = readKnownHosts(path);
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].fingerprint, keyA);
    EXPECT_EQ(hosts[1].fingerprint, keyB);
}

TEST_F(KnownHosts, CheckTrustsOnFirstUseOnly) {
    struct Case {
        const char* what;
        std::vector<KnownHost> stored;
        KnownHost seen;
        bool accepted;
        std::vector<KnownHost> after;
    } cases[] = {
        {"first use", {}, {"h:1", keyA, now + 10}, true, {{"h:1", keyA, now + 10}}},
        {"same key",
         {{"h:1", keyA, now + 10}},
         {"h:1", keyA, now + 10},
         true,
         {{"h:1", keyA, now + 10}}},
        {"renewed with the same key",
         {{"h:1", keyA, now + 10}},
         {"h:1", keyA, now + 99},
         true,
         {{"h:1", keyA, now + 99}}},
        {"changed",
         {{"h:1", keyA, now + 10}},
         {"h:1", keyB, now + 99},
         false,
         {{"h:1", keyA, now + 10}}},
        {"changed after the stored one expired",
         {{"h:1", keyA, now - 1}},
         {"h:1", keyB, now + 99},
         true,
         {{"h:1", keyB, now + 99}}},
        {"another port is another host",
         {{"h:1", keyA, now + 10}},
         {"h:2", keyB, now + 10},
         true,
         {{"h:1", keyA, now + 10}, {"h:2", keyB, now + 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeKnownHosts(path, c.stored));
        KnownHostCheck check = checkKnownHost(c.seen, now);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_FALSE(check.writeFailed);
        std::vector<KnownHost> after = readKnownHosts(path);
        ASSERT_EQ(after.size(), c.after.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(formatKnownHostLine(after[i]), formatKnownHostLine(c.after[i]));
        }
    }
}

TEST_F(KnownHosts, TrustReplacesAChangedKey) {
    ASSERT_TRUE(writeKnownHosts(path, {{"h:1", keyA, now + 10}, {"g:1", keyA, now + 10}}));
    ASSERT_FALSE(checkKnownHost({"h:1", keyB, now + 50}, now).accepted);
    ASSERT_TRUE(trustKnownHost({"h:1", keyB, now + 50}));
    EXPECT_TRUE(checkKnownHost({"h:1", keyB, now + 50}, now).accepted);
    EXPECT_EQ(test::fileContent(path), "h:1 " + keyB + " " + std::to_string(now + 50) + "\ng:1 " +
                                           keyA + " " + std::to_string(now + 10) + "\n");
    EXPECT_FALSE(trustKnownHost({"h:1 x", keyB, now}));
    EXPECT_FALSE(trustKnownHost({"h:1", "not hex", now}));
}

// A store that is there but cannot be read is never replaced by a shorter one.
TEST_F(KnownHosts, AnUnreadableStoreIsNotOverwritten) {
    std::string huge = "h:1 " + keyA + " 5\n" + std::string(maxKnownHostsBytes, '#');
    writeText(path, huge);
    KnownHostCheck check = checkKnownHost({"g:1", keyB, now + 10}, now);
    EXPECT_TRUE(check.accepted);
    EXPECT_TRUE(check.writeFailed);
    EXPECT_FALSE(trustKnownHost({"g:1", keyB, now + 10}));
    EXPECT_EQ(test::fileContent(path), huge);
}

TEST_F(KnownHosts, NoPlaceMeansNothingIsStored) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    KnownHostCheck check = checkKnownHost({"g:1", keyB, now + 10}, now);
    EXPECT_TRUE(check.accepted);
    EXPECT_TRUE(check.writeFailed);
}

}  // namespace
}  // namespace quillmoss
