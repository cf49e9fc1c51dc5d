#include "net/known_hosts.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/ordinary_user.h"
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

std::string lines(const std::vector<KnownHost>& hosts) {
    std::string text;
    for (const KnownHost& host : hosts) {
        text += formatKnownHostLine(host) + "\n";
    }
    return text;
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

// A line that is not a host line may have been meant for any host: taking
// the others would let a changed key in for that one.
TEST_F(KnownHosts, AStoreIsReadWholeOrNotAtAll) {
    std::string a = "example.org:1965 " + keyA + " 5";
    std::string b = "other.example:1965 " + keyB + " 6";
    struct Case {
        std::string text;
        std::string hostsOrReason;  // the lines read back, or why none
    } cases[] = {
        {"", ""},
        {a + "\n" + b, a + "\n" + b + "\n"},
        {a + "\r\n\r\n\n" + b + "\r\n", a + "\n" + b + "\n"},
        {a + "\nexample.org:1965 " + keyB + " 7\n" + b,
         "example.org:1965 " + keyB + " 7\n" + b + "\n"},
        {a + "\ngarbage\n" + b, "bad line 2"},
        {a + "\n" + b + "\nexample.org:1965 " + keyA, "bad line 3"},
        {std::string("\xff\xfe\x00\x01\n", 5) + a, "bad line 1"},
        {" " + a, "bad line 1"},
        {"# a comment\n" + a, "bad line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KnownHostsRead read = parseKnownHosts(c.text);
        EXPECT_EQ(read.ok ? formatKnownHosts(read.hosts) : read.reason, c.hostsOrReason);
        EXPECT_TRUE(read.ok || read.hosts.empty());
    }
}

TEST_F(KnownHosts, TheFirstHostMakesTheFolders) {
    EXPECT_TRUE(checkKnownHost({"example.org:1965", keyA, 5}, 0).store.ok());
    EXPECT_TRUE(checkKnownHost({"[::1]:70", keyB, 6}, 0).store.ok());
    EXPECT_EQ(test::fileContent(path),
              "example.org:1965 " + keyA + " 5\n[::1]:70 " + keyB + " 6\n");
    KnownHostsRead back = readKnownHosts(path);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.hosts.size(), 2u);
    EXPECT_EQ(back.hosts[1].hostPort, "[::1]:70");
    EXPECT_EQ(test::entryNames(fs::path(path).parent_path()),
              (std::set<std::string>{"known_hosts", "known_hosts.lock"}));
}

// A crash between writing the temporary file and the rename leaves the old
// file whole beside it; later reads and writes go on from the old file.
TEST_F(KnownHosts, ALeftoverTemporaryFileLeavesTheStoreIntact) {
    writeText(path, lines({{"example.org:1965", keyA, now + 100}}));
    std::string before = test::fileContent(path);
    std::string leftover = path + ".Xy12Zq";
    writeText(leftover, "other.example:1965 " + keyB.substr(0, 20));

    std::vector<KnownHost> hosts = readKnownHosts(path).hosts;
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].fingerprint, keyA);
    EXPECT_EQ(test::fileContent(path), before);

    EXPECT_TRUE(checkKnownHost({"other.example:1965", keyB, now + 100}, now).accepted);
    hosts = readKnownHosts(path).hosts;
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
        writeText(path, lines(c.stored));
        KnownHostCheck check = checkKnownHost(c.seen, now);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_TRUE(check.store.ok());
        EXPECT_EQ(test::fileContent(path), lines(c.after));
    }
}

TEST_F(KnownHosts, TrustReplacesAChangedKey) {
    writeText(path, lines({{"h:1", keyA, now + 10}, {"g:1", keyA, now + 10}}));
    ASSERT_FALSE(checkKnownHost({"h:1", keyB, now + 50}, now).accepted);
    // Another window meets a new host before this one trusts the change.
    ASSERT_TRUE(checkKnownHost({"f:1", keyB, now + 20}, now).accepted);
    EXPECT_EQ(trustKnownHost({"h:1", keyB, now + 50}).outcome, StoreUpdateOutcome::changed);
    EXPECT_TRUE(checkKnownHost({"h:1", keyB, now + 50}, now).accepted);
    EXPECT_EQ(test::fileContent(path),
              lines({{"h:1", keyB, now + 50}, {"g:1", keyA, now + 10}, {"f:1", keyB, now + 20}}));
    EXPECT_EQ(trustKnownHost({"h:1 x", keyB, now}).outcome, StoreUpdateOutcome::cannotWrite);
    EXPECT_EQ(trustKnownHost({"h:1", "not hex", now}).outcome, StoreUpdateOutcome::cannotWrite);
}

// A store that is there but cannot be read whole checks nothing: every
// certificate is refused, that of a host stored there too, and the store is
// never replaced by a shorter one.
TEST_F(KnownHosts, AStoreThatCannotBeReadRefusesEveryCertificate) {
    std::string stored = lines({{"h:1", keyA, now + 10}});
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"FIFO", [this] { ::mkfifo(path.c_str(), 0600); }, "not a regular file"},
        {"folder", [this] { fs::create_directory(path); }, "a folder"},
        {"too large",
         [&] {
             writeText(path, stored);
             fs::resize_file(path, maxKnownHostsBytes + 1);
         },
         "over 16 MiB"},
        {"bad line", [&] { writeText(path, stored + "h:1 " + keyB + " soon\n"); }, "bad line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        fs::create_directories(fs::path(path).parent_path());
        c.make();
        std::string before = fs::is_regular_file(path) ? test::fileContent(path) : "";
        for (const KnownHost& seen :
             {KnownHost{"h:1", keyA, now + 10}, KnownHost{"h:1", keyB, now + 10},
              KnownHost{"g:1", keyB, now + 10}}) {
            KnownHostCheck check = checkKnownHost(seen, now);
            EXPECT_FALSE(check.accepted);
            EXPECT_EQ(check.store.outcome, StoreUpdateOutcome::cannotRead);
            EXPECT_EQ(check.store.reason, c.reason);
        }
        StoreUpdate trust = trustKnownHost({"h:1", keyB, now + 10});
        EXPECT_EQ(trust.outcome, StoreUpdateOutcome::cannotRead);
        EXPECT_EQ(trust.reason, c.reason);
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(test::fileContent(path), before);
        }
    }
}

TEST_F(KnownHosts, AStoreThatMayNotBeReadRefusesEveryCertificate) {
    writeText(path, lines({{"h:1", keyA, now + 10}}));
    ::chmod(path.c_str(), 0);
    std::string said = test::asOrdinaryUser(scratch.path(), [] {
        KnownHostCheck check = checkKnownHost({"h:1", keyA, now + 10}, now);
        return (check.accepted ? "accepted: " : "refused: ") + check.store.reason;
    });
    EXPECT_EQ(said, "refused: permission denied");
}

// Known hosts still pass; a new one is accepted but not stored, and the
// reason says where the link points.
TEST_F(KnownHosts, AStoreLinkedWhereItCannotBeWrittenSaysSo) {
    std::string target = scratch / "dotfiles/known_hosts";
    writeText(target, lines({{"h:1", keyA, now + 10}}));
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink(target, path);
    ::chmod((scratch / "dotfiles").c_str(), 0555);
    std::string said = test::asOrdinaryUser(scratch.path(), [] {
        std::string result;
        for (const KnownHost& seen :
             {KnownHost{"h:1", keyA, now + 10}, KnownHost{"g:1", keyB, now}}) {
            KnownHostCheck check = checkKnownHost(seen, now);
            result += (check.accepted ? "accepted" : "refused") +
                      (check.store.reason.empty() ? "" : ": " + check.store.reason) + "\n";
        }
        return result;
    });
    ::chmod((scratch / "dotfiles").c_str(), 0755);
    EXPECT_EQ(said, "accepted\naccepted: links to " + target + ": permission denied\n");
    EXPECT_EQ(test::fileContent(target), lines({{"h:1", keyA, now + 10}}));
}

TEST_F(KnownHosts, NoPlaceMeansNothingIsStored) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    KnownHostCheck check = checkKnownHost({"g:1", keyB, now + 10}, now);
    EXPECT_TRUE(check.accepted);
    EXPECT_EQ(check.store.outcome, StoreUpdateOutcome::cannotWrite);
}

}  // namespace
}  // namespace quillmoss
