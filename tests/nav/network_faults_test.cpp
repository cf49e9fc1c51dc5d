// Servers that break the protocol while a page is shown. Each transfer
// either yields a document, which replaces the page like any other, or fails
// cleanly: the page, the history and the view stay as they were. The refusals
// by type and announced size are in navigation_test.cpp.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/load_pump.h"
#include "app/main_loop.h"
#include "app/message_row.h"
#include "app/page_view.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "nav/history.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "net/fetch.h"
#include "support/loopback_server.h"
#include "support/loopback_socket.h"
#include "support/offscreen_canvas.h"
#include "support/test_site.h"

namespace quillmoss {
namespace {

using test::LoopbackReply;
using test::LoopbackRequest;

std::string head(const std::string& lines) {
    return "HTTP/1.1 200 OK\r\n" + lines + "Connection: close\r\n\r\n";
}

// Answers a HEAD with a plain text head announcing `length` bytes, and a GET
// with what `get` gives.
test::LoopbackScript plainText(std::size_t length, std::function<LoopbackReply()> get) {
    return [length, get](const LoopbackRequest& request) {
        if (request.method == "HEAD") {
            return LoopbackReply{head(
                "Content-Type: text/plain\r\nContent-Length: " + std::to_string(length) + "\r\n")};
        }
        return get();
    };
}

// The same bytes for every request.
test::LoopbackScript always(std::string bytes, bool reset = false) {
    return [bytes, reset](const LoopbackRequest&) { return LoopbackReply{bytes, reset}; };
}

std::string binaryGarbage() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        bytes.push_back(char((i * 151 + 17) % 256));
    }
    return bytes;
}

struct Fault {
    const char* name;
    test::LoopbackScript script;
    const char* scheme;
    const char* path;
    std::optional<std::string> document;  // the body it yields; none when it fails
};

const std::optional<std::string> fails;

std::vector<Fault> faults() {
    const std::string headOf1000 = head("Content-Type: text/plain\r\nContent-Length: 1000\r\n");
    const std::string body1000(1000, 'b');
    const std::string garbage = binaryGarbage();
    return {
        {"closes mid-body", plainText(1000, [=] { return LoopbackReply{headOf1000 + "half"}; }),
         "http", "/cut.txt", fails},
        {"resets mid-body",
         plainText(1000,
                   [=] {
                       return LoopbackReply{headOf1000 + "half", true};
                   }),
         "http", "/reset.txt", fails},
        {"answers the HEAD, resets the GET",
         plainText(10,
                   [] {
                       return LoopbackReply{"", true};
                   }),
         "http", "/page.txt", fails},
        {"more bytes than its own length: the announced ones are the document",
         plainText(1000, [=] { return LoopbackReply{headOf1000 + body1000 + "and more"}; }), "http",
         "/more.txt", body1000},
        {"5,000,001 bytes with no length",
         always(head("Content-Type: text/plain\r\n") + std::string(maxPageBytes + 1, 'x')), "http",
         "/endless.txt", fails},
        // The GET must not run on the HEAD's handle: libcurl 7.88 unfolds a
        // folded first header line into the HEAD's freed header list.
        {"answers the HEAD, folds the GET's first header line",
         plainText(4,
                   [] {
                       return LoopbackReply{
                           "HTTP/1.1 200 OK\r\n folded: x\r\nContent-Type: text/plain\r\n"
                           "Content-Length: 4\r\nConnection: close\r\n\r\nbody"};
                   }),
         "http", "/folded.txt", fails},
        {"status line without a code", always("HTTP/1.1 OK\r\n\r\nbody"), "http", "/a.txt", fails},
        {"status line with a bad code", always("HTTP/1.1 2x0 OK\r\n\r\nbody"), "http", "/a.txt",
         fails},
        {"no status line, only text", always("just some text\r\n\r\nbody"), "http", "/a.txt",
         fails},
        {"binary garbage instead of an answer", always(binaryGarbage()), "http", "/a.txt", fails},
        {"head cut off", always("HTTP/1.1 200 OK\r\nContent-Ty"), "http", "/a.txt", fails},
        {"length that is not a number",
         always(head("Content-Type: text/plain\r\nContent-Length: many\r\n") + "body"), "http",
         "/a.txt", fails},
        {"negative length",
         always(head("Content-Type: text/plain\r\nContent-Length: -5\r\n") + "body"), "http",
         "/a.txt", fails},
        {"header line of 200,000 bytes",
         always(head("X-Long: " + std::string(200000, 'h') + "\r\n") + "body"), "http", "/a.txt",
         fails},
        {"zero byte in a header",
         always(head(std::string("Content-Type: text/pl\0ain\r\n", 27)) + "body"), "http", "/a.txt",
         fails},
        {"header line without a colon",
         always(head("Content-Type: text/plain\r\nno colon here\r\nContent-Length: 4\r\n") +
                "body"),
         "http", "/a.txt", fails},
        {"gopher: binary garbage for a text file", always(binaryGarbage()), "gopher", "/0/notes",
         garbage},
        {"gopher: binary garbage for a menu", always(binaryGarbage()), "gopher", "/1/menu",
         garbage},
        {"gopher: nothing at all, an empty menu", always(""), "gopher", "/1/menu", ""},
        {"gopher: reset before any byte", always("", true), "gopher", "/1/menu", fails},
        {"gopher: reset mid-menu", always("iline\t\th\t70\r\n1Dir\t/d", true), "gopher", "/1/menu",
         fails},
    };
}

class NetworkFaults : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(site.ok());
        viewportWidth = 640;
        viewportHeight = 480;
        cellWidth = 8;
        cellHeight = 16;
        ASSERT_TRUE(navigate(site.url("/first.txt")));
        installDocument();
        ASSERT_TRUE(navigate(site.url("/current.txt")));
        installDocument();
        scrollY = 48;
        needsLayout = false;
        newPageStored = false;
    }

    test::TestSite site;
};

TEST_F(NetworkFaults, EachTransferYieldsADocumentOrKeepsThePage) {
    for (const Fault& fault : faults()) {
        SCOPED_TRACE(fault.name);
        test::LoopbackServer server(fault.script);
        ASSERT_TRUE(server.ok());
        std::string url = server.url(fault.scheme, fault.path);
        const PageState before = pageState;
        const History ring = history;

        bool loaded = navigate(url);
        if (!fault.document) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(pageState.url, before.url);
            EXPECT_EQ(pageState.body, before.body);
            EXPECT_EQ(pageState.contentType, before.contentType);
            EXPECT_EQ(scrollY, 48);
            EXPECT_FALSE(needsLayout);
            EXPECT_FALSE(newPageStored);
            EXPECT_EQ(history.current, ring.current);
            EXPECT_EQ(history.newest, ring.newest);
            EXPECT_EQ(history.slots[history.current].url, before.url);
        } else {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(pageState.url, url);
            EXPECT_EQ(pageState.body, *fault.document);
            if (!loaded) {
                continue;
            }
            EXPECT_EQ(history.current, (ring.current + 1) % historySize);
            EXPECT_EQ(history.slots[ring.current].url, before.url);
            EXPECT_EQ(history.slots[ring.current].scrollY, 48);
            installDocument();
            for (const Link& link : docLinks) {
                EXPECT_LE(link.end, docText.size());
            }
        }
        if (loaded) {
            // Back to the page that was shown, for the next case.
            goBack();
            installDocument();
            ASSERT_EQ(pageState.url, before.url);
        }
        scrollY = 48;
        needsLayout = false;
        newPageStored = false;
    }
}

}  // namespace
}  // namespace quillmoss

namespace quillmoss {
namespace {

// A listener on 127.0.0.1 that holds its clients: it never accepts (its
// backlog is kept full), or it accepts and answers nothing, or it answers
// with half a body and then sends no more. Connections stay open until it
// is destroyed.
class HoldingServer {
  public:
    enum Mode { neverAccepts, answersNothing, stallsMidBody };

    explicit HoldingServer(Mode mode) : mode_(mode) {
        listener_ = test::listenOnLoopback(port_, 0);
        if (listener_ < 0) {
            return;
        }
        if (mode == neverAccepts) {
            // The one connection the backlog takes: later SYNs are dropped.
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(std::uint16_t(port_));
            filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address);
            return;
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~HoldingServer() {
        stopping_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        for (int fd : held_) {
            ::close(fd);
        }
        if (filler_ >= 0) {
            ::close(filler_);
        }
        if (listener_ >= 0) {
            ::close(listener_);
        }
    }
    HoldingServer(const HoldingServer&) = delete;
    HoldingServer& operator=(const HoldingServer&) = delete;

    bool ok() const { return port_ != 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void serve() {
        while (!stopping_) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 20) != 1) {
                continue;
            }
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            held_.push_back(fd);
            if (mode_ == stallsMidBody && test::readRequestHead(fd)) {
                std::string answer =
                    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n"
                    "half";
                ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
        }
    }
    Mode mode_;
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<int> held_;
    std::thread thread_;
};

using Clock = std::chrono::steady_clock;

// Shortened limits: a second to connect, a second of silence.
constexpr TransferLimits shortLimits = {1000, 1, 1};

// Well past the limits above, far short of the real ones.
constexpr auto boundedWait = std::chrono::seconds(8);

class HeldConnections : public NetworkFaults {
  protected:
    void expectPageKept(const PageState& before, const History& ring) {
        EXPECT_EQ(pageState.url, before.url);
        EXPECT_EQ(pageState.body, before.body);
        EXPECT_EQ(scrollY, 48);
        EXPECT_FALSE(needsLayout);
        EXPECT_EQ(history.current, ring.current);
        EXPECT_EQ(history.newest, ring.newest);
    }
};

TEST_F(HeldConnections, EndWithinTheLimitsAndKeepThePage) {
    transferLimits = shortLimits;
    struct {
        const char* name;
        HoldingServer::Mode mode;
    } cases[] = {
        {"a connect that is never accepted", HoldingServer::neverAccepts},
        {"accepts and never answers", HoldingServer::answersNothing},
        {"stalls in the middle of the body", HoldingServer::stallsMidBody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HoldingServer server(c.mode);
        ASSERT_TRUE(server.ok());
        const PageState before = pageState;
        const History ring = history;
        Clock::time_point start = Clock::now();
        EXPECT_FALSE(navigate(server.url("/page.txt")));
        EXPECT_LT(Clock::now() - start, boundedWait);
        EXPECT_EQ(lastLoadFailure, FetchFailure::timedOut);
        EXPECT_EQ(statusMessage, "Timed out: 127.0.0.1");
        expectPageKept(before, ring);
    }
}

TEST_F(HeldConnections, AQuitRequestEndsTheLoadAtOnce) {
    test::OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    transferHook = keepWindowAlive;
    HoldingServer server(HoldingServer::answersNothing);
    ASSERT_TRUE(server.ok());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const PageState before = pageState;
    const History ring = history;
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(navigate(server.url("/page.txt")));
    // With the real limits, only the quit can have ended it this soon.
    EXPECT_LT(Clock::now() - start, boundedWait);
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(lastLoadFailure, FetchFailure::cancelled);
    EXPECT_TRUE(statusMessage.empty());  // the program is ending
    expectPageKept(before, ring);
}

TEST_F(HeldConnections, EscapeCancelsAndKeepsPageHistoryAndScroll) {
    test::OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    transferHook = keepWindowAlive;
    HoldingServer server(HoldingServer::answersNothing);
    ASSERT_TRUE(server.ok());
    auto pushEscape = [] {
        SDL_Event escape{};
        escape.type = SDL_KEYDOWN;
        escape.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&escape);
    };
    const PageState before = pageState;
    const History ring = history;
    pushEscape();
    EXPECT_FALSE(navigate(server.url("/page.txt")));
    EXPECT_FALSE(quitRequested);
    EXPECT_EQ(lastLoadFailure, FetchFailure::cancelled);
    EXPECT_EQ(statusMessage, "Cancelled");
    expectPageKept(before, ring);

    // Going back onto a page that is held: the ring stays where it was too.
    history.slots[(history.current + historySize - 1) % historySize].url = server.url("/back.txt");
    pushEscape();
    goBack();
    needsLayout = false;
    expectPageKept(before, ring);
}

TEST_F(HeldConnections, InputDuringTheLoadIsDropped) {
    test::OffscreenCanvas canvas(320, 200);
    ASSERT_TRUE(canvas.ok());
    transferHook = keepWindowAlive;
    transferLimits = shortLimits;
    HoldingServer server(HoldingServer::answersNothing);
    ASSERT_TRUE(server.ok());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_j;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = ':';
    SDL_PushEvent(&text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    SDL_PushEvent(&wheel);
    const PageState before = pageState;
    const History ring = history;
    EXPECT_FALSE(navigate(server.url("/page.txt")));
    EXPECT_EQ(lastLoadFailure, FetchFailure::timedOut);
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_MOUSEWHEEL), 0);
    runBrowsingFrame();
    EXPECT_FALSE(promptActive);
    expectPageKept(before, ring);
}

}  // namespace
}  // namespace quillmoss
