#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "net/gemini.h"
#include "support/gemini_server.h"
#include "support/loopback_server.h"
#include "support/scratch_directory.h"

namespace quillmoss {
namespace {

using namespace std::chrono_literals;
using test::GeminiReply;
using test::GeminiServer;
using test::TlsIdentity;
using testing::ElementsAre;

bool always() {
    return true;
}

// Time-outs short enough for a test to wait them out.
GeminiLimits quickLimits() {
    GeminiLimits limits;
    limits.connectTimeout = 300ms;
    limits.stallTime = 300ms;
    return limits;
}

// Every test gets a known hosts store of its own.
class GeminiFetch : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        ASSERT_TRUE(identity.ok());
        ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

    std::vector<KnownHost> stored() const { return readKnownHosts(knownHostsPath()).hosts; }

    test::ScratchDirectory scratch;
    TlsIdentity identity;
};

// A server that answers every request with bytes.
GeminiServer answering(const std::string& bytes, const TlsIdentity& identity) {
    return GeminiServer([bytes](const std::string&) { return GeminiReply{bytes}; }, identity);
}

TEST_F(GeminiFetch, EachStatusComesBackWithItsMeta) {
    struct Case {
        std::string answer;
        int status;
        std::string meta;
        std::string body;
        const char* mediaType;  // for 2x
    } cases[] = {
        {"10 Your name?\r\n", 10, "Your name?", "", nullptr},
        {"11 Password\r\n", 11, "Password", "", nullptr},
        {"20\r\n# Title\n", 20, "", "# Title\n", "text/gemini"},
        {"20 text/gemini; lang=en\r\n=> /a A\r\n", 20, "text/gemini; lang=en", "=> /a A\r\n",
         "text/gemini"},
        {"20 text/plain; charset=ISO-8859-1\r\nplain", 20, "text/plain; charset=ISO-8859-1",
         "plain", "text/plain"},
        {"20 text/gemini\r\n", 20, "text/gemini", "", "text/gemini"},
        {"44 60\r\n", 44, "60", "", nullptr},
        {"51 Not found\r\nno body for failures", 51, "Not found", "", nullptr},
        {"59 Bad request\r\n", 59, "Bad request", "", nullptr},
        {"60 Certificate required\r\n", 60, "Certificate required", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        GeminiServer server = answering(c.answer, identity);
        ASSERT_TRUE(server.ok());
        std::string url = server.url("/page?q");
        GeminiResponse response = fetchGemini(url + "#frag", always);
        EXPECT_EQ(response.failure, GeminiFailure::none);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.meta, c.meta);
        EXPECT_EQ(response.body, c.body);
        if (c.mediaType) {
            EXPECT_EQ(geminiMediaType(response.meta), c.mediaType);
        }
        EXPECT_THAT(server.requests(), ElementsAre(url));
    }
}

TEST_F(GeminiFetch, BadHeadersAreRefused) {
    struct Case {
        std::string answer;
        GeminiFailure failure;
    } cases[] = {
        {"", GeminiFailure::badHeader},
        {"20 text/gemini", GeminiFailure::badHeader},
        {"20 text/gemini\n", GeminiFailure::badHeader},
        {"2 text/gemini\r\n", GeminiFailure::badHeader},
        {"20text/gemini\r\n", GeminiFailure::badHeader},
        {"70 seven\r\n", GeminiFailure::badHeader},
        {"HTTP/1.1 200 OK\r\n", GeminiFailure::badHeader},
        {"20 " + std::string(1024, 'm') + "\r\nbody", GeminiFailure::none},
        {"20 " + std::string(1025, 'm') + "\r\nbody", GeminiFailure::headerTooLong},
        {std::string(5000, '2'), GeminiFailure::headerTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.substr(0, 40));
        GeminiServer server = answering(c.answer, identity);
        GeminiResponse response = fetchGemini(server.url("/"), always);
        EXPECT_EQ(response.failure, c.failure);
        if (c.failure == GeminiFailure::none) {
            EXPECT_EQ(response.body, "body");
        }
    }
}

TEST_F(GeminiFetch, TheBodyIsLimitedLikeAPage) {
    std::string header = "20 text/plain\r\n";
    GeminiServer server(
        [&header](const std::string& request) {
            std::size_t size = request.ends_with("/over") ? maxPageBytes + 1 : maxPageBytes;
            return GeminiReply{header + std::string(size, 'x')};
        },
        identity);
    GeminiResponse fits = fetchGemini(server.url("/fits"), always);
    EXPECT_EQ(fits.failure, GeminiFailure::none);
    EXPECT_EQ(fits.body.size(), maxPageBytes);
    GeminiResponse over = fetchGemini(server.url("/over"), always);
    EXPECT_EQ(over.failure, GeminiFailure::bodyTooLarge);
    EXPECT_TRUE(over.body.empty());

    GeminiLimits small;
    small.maxBodyBytes = 10;
    GeminiResponse early = fetchGemini(server.url("/fits"), always, small);
    EXPECT_EQ(early.failure, GeminiFailure::bodyTooLarge);
}

TEST_F(GeminiFetch, AnOverlongUrlIsRefusedBeforeConnecting) {
    GeminiServer server = answering("20\r\nok", identity);
    std::string base = server.url("/");
    std::string longest = base + std::string(maxGeminiUrlBytes - base.size(), 'a');
    GeminiResponse fits = fetchGemini(longest, always);
    EXPECT_EQ(fits.failure, GeminiFailure::none);
    EXPECT_THAT(server.requests(), ElementsAre(longest));

    GeminiResponse over = fetchGemini(longest + "a", always);
    EXPECT_EQ(over.failure, GeminiFailure::urlTooLong);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(GeminiFetch, AddressesOtherThanGeminiAreRefused) {
    GeminiServer server = answering("20\r\nok", identity);
    for (std::string url : {"https://127.0.0.1:" + std::to_string(server.port()) + "/",
                            "gemini://user@127.0.0.1:" + std::to_string(server.port()) + "/",
                            std::string("gemini:///path"), std::string("no address")}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(fetchGemini(url, always).failure, GeminiFailure::badUrl);
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(GeminiFetch, ConnectionFailuresAndTimeOuts) {
    EXPECT_EQ(fetchGemini("gemini://127.0.0.1:" + std::to_string(test::closedPort()) + "/", always)
                  .failure,
              GeminiFailure::connectFailed);

    test::MuteListener mute;
    ASSERT_NE(mute.port(), 0);
    std::string muteUrl = "gemini://127.0.0.1:" + std::to_string(mute.port()) + "/";
    EXPECT_EQ(fetchGemini(muteUrl, always, quickLimits()).failure, GeminiFailure::timedOut);

    GeminiServer silent([](const std::string&) { return GeminiReply{"", 0ms, true}; }, identity);
    EXPECT_EQ(fetchGemini(silent.url("/"), always, quickLimits()).failure, GeminiFailure::timedOut);
}

// Waits that would take the default fifteen and twenty seconds end as soon
// as keepGoing says no.
TEST_F(GeminiFetch, KeepGoingCancelsEveryWait) {
    test::MuteListener mute;
    GeminiServer silent([](const std::string&) { return GeminiReply{"", 0ms, true}; }, identity);
    for (std::string url :
         {"gemini://127.0.0.1:" + std::to_string(mute.port()) + "/", silent.url("/")}) {
        SCOPED_TRACE(url);
        int asked = 0;
        GeminiResponse response = fetchGemini(url, [&asked] { return ++asked < 5; });
        EXPECT_EQ(response.failure, GeminiFailure::cancelled);
        EXPECT_EQ(asked, 5);
    }
}

// A server slower than the stall time between some bytes, but never below a
// byte a second over it, is waited for.
TEST_F(GeminiFetch, ASlowButSteadyServerIsWaitedFor) {
    GeminiServer server(
        [](const std::string&) {
            return GeminiReply{"20\r\nslow", 150ms};
        },
        identity);
    GeminiLimits limits;
    limits.stallTime = 1000ms;
    GeminiResponse response = fetchGemini(server.url("/"), always, limits);
    EXPECT_EQ(response.failure, GeminiFailure::none);
    EXPECT_EQ(response.body, "slow");
}

// A header has a deadline of its own, however steadily it trickles in; a
// body only has to keep up a byte a second.
TEST_F(GeminiFetch, TricklingServersAreCutOff) {
    const std::string header = "20 text/gemini\r\n";
    const std::string body = "# Slowly\n";
    struct Case {
        const char* name;
        GeminiReply reply;
        std::chrono::milliseconds headerTimeout;
        GeminiFailure failure;
    } cases[] = {
        {"a header a byte at a time", {header + body, 20ms}, 200ms, GeminiFailure::timedOut},
        {"the same within the header time", {header + body, 20ms}, 5000ms, GeminiFailure::none},
        {"a body slower than the stall limit",
         {.bytes = header + body, .byteGap = 500ms, .slowFrom = header.size()},
         5000ms,
         GeminiFailure::timedOut},
        {"a body past the header time",
         {.bytes = header + body, .byteGap = 40ms, .slowFrom = header.size()},
         200ms,
         GeminiFailure::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeminiServer server([&c](const std::string&) { return c.reply; }, identity);
        GeminiLimits limits = quickLimits();
        limits.headerTimeout = c.headerTimeout;
        GeminiResponse response = fetchGemini(server.url("/"), always, limits);
        EXPECT_EQ(response.failure, c.failure);
        EXPECT_EQ(response.body, c.failure == GeminiFailure::none ? body : "");
    }
}

TEST_F(GeminiFetch, TheHostNameGoesOutAsServerName) {
    GeminiServer server = answering("20\r\nok", identity);
    std::string port = std::to_string(server.port());
    EXPECT_EQ(fetchGemini("gemini://localhost:" + port + "/", always).failure, GeminiFailure::none);
    EXPECT_EQ(fetchGemini(server.url("/"), always).failure, GeminiFailure::none);
    EXPECT_THAT(server.serverNames(), ElementsAre("localhost", ""));
}

TEST_F(GeminiFetch, TheFirstCertificateIsStored) {
    GeminiServer server = answering("20\r\nok", identity);
    GeminiResponse response = fetchGemini(server.url("/"), always);
    ASSERT_EQ(response.failure, GeminiFailure::none);
    EXPECT_EQ(response.knownHostsWriteFailure, "");
    EXPECT_EQ(response.certificate.hostPort, server.hostPort());
    EXPECT_EQ(response.certificate.fingerprint, identity.publicKeyFingerprint());
    std::int64_t inADay = std::int64_t(std::time(nullptr)) + 22 * 3600;
    EXPECT_GT(response.certificate.notAfter, inADay);
    EXPECT_LT(response.certificate.notAfter, inADay + 4 * 3600);
    std::vector<KnownHost> hosts = stored();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(formatKnownHostLine(hosts[0]), formatKnownHostLine(response.certificate));
}

TEST_F(GeminiFetch, AChangedCertificateIsRefusedUntilTrusted) {
    GeminiServer server = answering("20\r\nok", identity);
    ASSERT_EQ(fetchGemini(server.url("/"), always).failure, GeminiFailure::none);

    TlsIdentity other;
    server.present(other);
    GeminiResponse refused = fetchGemini(server.url("/secret"), always);
    EXPECT_EQ(refused.failure, GeminiFailure::certificateChanged);
    EXPECT_EQ(refused.certificate.fingerprint, other.publicKeyFingerprint());
    EXPECT_THAT(server.requests(), ElementsAre(server.url("/")));  // the address was not sent
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].fingerprint, identity.publicKeyFingerprint());

    ASSERT_TRUE(trustKnownHost(refused.certificate).ok());
    GeminiResponse trusted = fetchGemini(server.url("/secret"), always);
    EXPECT_EQ(trusted.failure, GeminiFailure::none);
    EXPECT_EQ(trusted.body, "ok");
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].fingerprint, other.publicKeyFingerprint());

    server.present(identity);
    EXPECT_EQ(fetchGemini(server.url("/"), always).failure, GeminiFailure::certificateChanged);
}

TEST_F(GeminiFetch, AnotherKeyReplacesAStoredCertificateThatExpired) {
    GeminiServer server = answering("20\r\nok", identity);
    std::filesystem::create_directories(scratch.path() / "quillmoss");
    std::ofstream(knownHostsPath())
        << formatKnownHosts({{server.hostPort(), std::string(64, 'a'), 1}});
    EXPECT_EQ(fetchGemini(server.url("/"), always).failure, GeminiFailure::none);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].fingerprint, identity.publicKeyFingerprint());
}

TEST_F(GeminiFetch, CertificatesOutsideTheirDatesAreRefused) {
    struct Case {
        test::CertificateDates dates;
        GeminiFailure failure;
    } cases[] = {
        {test::CertificateDates::expired, GeminiFailure::certificateExpired},
        {test::CertificateDates::notYetValid, GeminiFailure::certificateNotYetValid},
    };
    for (const Case& c : cases) {
        TlsIdentity dated(c.dates);
        GeminiServer server = answering("20\r\nok", dated);
        GeminiResponse response = fetchGemini(server.url("/"), always);
        EXPECT_EQ(response.failure, c.failure);
        EXPECT_EQ(server.connections(), 1);
        EXPECT_TRUE(server.requests().empty());
    }
    EXPECT_TRUE(stored().empty());
}

// /hop/N redirects to /hop/N-1; /hop/0 is the page.
class GeminiRedirects : public GeminiFetch {
  protected:
    GeminiServer server{[](const std::string& request) {
                            std::size_t at = request.find("/hop/");
                            if (request.ends_with("/a")) {
                                return GeminiReply{"31 b\r\n"};
                            }
                            if (request.ends_with("/b")) {
                                return GeminiReply{"30 /a\r\n"};
                            }
                            if (request.ends_with("/away")) {
                                return GeminiReply{"31 https://127.0.0.1/\r\n"};
                            }
                            if (at == std::string::npos) {
                                return GeminiReply{"51 Not found\r\n"};
                            }
                            int left = std::stoi(request.substr(at + 5));
                            if (left == 0) {
                                return GeminiReply{"20 text/gemini\r\narrived"};
                            }
                            return GeminiReply{"31 /hop/" + std::to_string(left - 1) + "\r\n"};
                        },
                        identity};
    std::vector<std::string> seen;
    GeminiResponse follow(const std::string& path) {
        return fetchGeminiFollowing(server.url(path), always,
                                    [this](const std::string& target) { seen.push_back(target); });
    }
};

TEST_F(GeminiRedirects, UpToFiveHopsAreFollowed) {
    GeminiResponse one = follow("/hop/1");
    EXPECT_EQ(one.failure, GeminiFailure::none);
    EXPECT_EQ(one.body, "arrived");
    EXPECT_EQ(one.url, server.url("/hop/0"));
    EXPECT_THAT(seen, ElementsAre(server.url("/hop/0")));

    seen.clear();
    GeminiResponse five = follow("/hop/5");
    EXPECT_EQ(five.failure, GeminiFailure::none);
    EXPECT_EQ(five.body, "arrived");
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(server.requests().size(), 8u);
}

TEST_F(GeminiRedirects, TheSixthHopFails) {
    GeminiResponse six = follow("/hop/6");
    EXPECT_EQ(six.failure, GeminiFailure::tooManyRedirects);
    EXPECT_EQ(six.status, 31);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST_F(GeminiRedirects, ALoopFails) {
    GeminiResponse loop = follow("/a");
    EXPECT_EQ(loop.failure, GeminiFailure::redirectLoop);
    EXPECT_THAT(seen, ElementsAre(server.url("/b")));
    EXPECT_THAT(server.requests(), ElementsAre(server.url("/a"), server.url("/b")));
}

TEST_F(GeminiRedirects, OnlyGeminiTargetsAreFollowed) {
    GeminiResponse away = follow("/away");
    EXPECT_EQ(away.failure, GeminiFailure::redirectNotGemini);
    EXPECT_EQ(away.meta, "https://127.0.0.1/");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(GeminiRedirects, AnswersOtherThanRedirectsEndTheChain) {
    GeminiResponse missing = follow("/nothing");
    EXPECT_EQ(missing.failure, GeminiFailure::none);
    EXPECT_EQ(missing.status, 51);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace quillmoss
