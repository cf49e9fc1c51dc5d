#include "support/test_site.h"

namespace quillmoss::test {

TestSite::TestSite()
    : server_([this](const LoopbackRequest& request) { return answer(request); }) {}

void TestSite::markDown(const std::string& path) {
    std::lock_guard lock(mutex_);
    down_.insert(path);
}

std::string TestSite::answer(const LoopbackRequest& request) {
    if (request.method.empty()) {
        return "item " + request.target;
    }
    const std::string& path = request.target;
    std::lock_guard lock(mutex_);
    if (down_.count(path)) {
        return {};
    }
    if (path == "/refused.pdf") {
        return httpAnswer(request, {.contentType = "application/pdf", .body = "%PDF"});
    }
    if (path == "/huge.txt") {
        return httpAnswer(request, {.contentType = "text/plain", .announcedLength = 5'000'001});
    }
    if (path == "/liar.txt") {
        return httpAnswer(request, {.contentType = "text/plain",
                                    .body = std::string(100, 'x'),
                                    .announcedLength = request.method == "HEAD" ? 10 : 100});
    }
    if (path == "/moved.txt") {
        return httpAnswer(request, {.status = 302,
                                    .contentType = "text/plain",
                                    .body = "see elsewhere",
                                    .extraHeaders = "Location: /elsewhere.txt\r\n"});
    }
    // A HEAD announces the length of the answer the next GET will get.
    int count = request.method == "GET" ? ++gets_[path] : gets_[path] + 1;
    return httpAnswer(request, {.contentType = "text/plain",
                                .body = "page " + path + " #" + std::to_string(count)});
}

}  // namespace quillmoss::test
