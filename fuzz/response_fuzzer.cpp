// Loading a page from a server that answers with the input's bytes: the
// HTTP fetch (its HEAD and its GET on a handle of its own), the Gopher fetch
// and its web links, then the installation of what arrived. Input: a byte
// choosing the address, then the answers to the HEAD, to the GET and to a
// Gopher request; the first two each have a 16-bit length before them, the
// Gopher answer is the rest. The server closes every connection after its
// bytes, so no answer can keep a transfer waiting.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/page_view.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "fuzz_input.h"
#include "nav/history.h"
#include "nav/page_loading.h"
#include "nav/page_state.h"
#include "net/fetch.h"
#include "page_checks.h"
#include "support/fresh_state.h"
#include "support/loopback_server.h"

namespace quillmoss::fuzz {
namespace {

struct Answers {
    std::mutex mutex;  // the server answers on a thread of its own
    std::string head;
    std::string get;
    std::string gopher;
};

Answers answers;

test::LoopbackServer& server() {
    static test::LoopbackServer instance([](const test::LoopbackRequest& request) {
        std::lock_guard lock(answers.mutex);
        if (request.method == "HEAD") {
            return answers.head;
        }
        return request.method == "GET" ? answers.get : answers.gopher;
    });
    return instance;
}

enum class Route { Http, Gopher };

struct Address {
    std::string url;
    Route route;
};

std::vector<Address> addresses(const test::LoopbackServer& s) {
    std::vector<Address> list;
    for (const char* path : {"/page.txt", "/page.html", "/page.md", "/page.gmi", "/page", "/dir/",
                             "/page.html#top", "/page.txt?q=1"}) {
        list.push_back({s.url("http", path), Route::Http});
    }
    for (const char* path : {"/", "/1/menu", "/1", "/0/file.txt", "/0/file.md", "/0/file.gmi",
                             "/0/file", "/9/file.txt", "/I/photo.gif"}) {
        list.push_back({s.url("gopher", path), Route::Gopher});
    }
    list.push_back({s.url("gopher", "/hURL:" + s.url("http", "/page.html")), Route::Http});
    list.push_back({s.url("gopher", "/hURL:" + s.url("http", "/page")), Route::Http});
    return list;
}

// An HTTP page costs a HEAD and, when that leaves the page acceptable, a GET;
// a Gopher page is one request, or none for an item of no known type.
void checkRequests(Route route, bool loaded) {
    std::vector<std::string> methods = test::requestMethods(server());
    if (route == Route::Gopher) {
        FUZZ_CHECK(methods.size() <= 1 && (methods.empty() || methods[0].empty()));
        FUZZ_CHECK(!loaded || methods.size() == 1);
        return;
    }
    bool headOnly = methods == std::vector<std::string>{"HEAD"};
    bool headThenGet = methods == std::vector<std::string>{"HEAD", "GET"};
    FUZZ_CHECK(headOnly || headThenGet);
    FUZZ_CHECK(!loaded || headThenGet);
}

}  // namespace
}  // namespace quillmoss::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    using namespace quillmoss::fuzz;
    static const std::vector<Address> list = addresses(server());
    if (!server().ok()) {
        fail("the loopback server did not start", __FILE__, __LINE__);
    }
    test::resetState();
    viewportWidth = 640;
    viewportHeight = 480;
    cellHeight = 16;

    std::string_view input = asText(data, size);
    const Address& address = list[takeByte(input) % list.size()];
    std::string_view head = takeLongField(input);
    std::string_view get = takeLongField(input);
    {
        std::lock_guard lock(answers.mutex);
        answers.head = head;
        answers.get = get;
        answers.gopher = input;
    }
    server().clearRequests();

    bool loaded = navigate(address.url);

    checkRequests(address.route, loaded);
    if (!loaded) {
        FUZZ_CHECK(pageState.url.empty() && pageState.body.empty() && !needsLayout);
        FUZZ_CHECK(history.slots[history.current].url.empty());
        return 0;
    }
    FUZZ_CHECK(pageState.url == address.url && needsLayout);
    FUZZ_CHECK(history.slots[history.current].url == address.url);
    // Transfer decoding only ever shrinks what was sent, and no page passes
    // the limit.
    std::size_t sent = address.route == Route::Gopher ? input.size() : get.size();
    FUZZ_CHECK(pageState.body.size() <= sent && pageState.body.size() <= maxPageBytes);

    installDocument();
    checkInstalledPage();
    return 0;
}
