// Servers that break the protocol while a page is shown. Each transfer
// either yields a document, which replaces the page like any other, or fails
// cleanly: the page, the history and the view stay as they were. The refusals
// by type and announced size are in navigation_test.cpp.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "doc/installation.h"
#include "nav/history.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "net/fetch.h"
#include "support/loopback_server.h"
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
        glyphCheckPending = false;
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
            EXPECT_FALSE(glyphCheckPending);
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
        glyphCheckPending = false;
    }
}

}  // namespace
}  // namespace quillmoss
