// Serves the files of one directory on 127.0.0.1 over HTTP and Gopher, for
// tests that drive the real browser (and for trying it without a network).
// Prints the port, then serves until it is killed.
//   serve-directory DIR
// An HTTP path or a Gopher selector (after its item type) names a file under
// DIR. Files of a known ending get their content type; others are served as
// application/octet-stream; a missing file is a 404 text/plain page.

#include <cstdio>
#include <filesystem>
#include <optional>

#include "doc/document_types.h"
#include "support/loopback_server.h"
#include "support/loopback_socket.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using quillmoss::test::HttpAnswer;
using quillmoss::test::LoopbackRequest;

// The file a request names, or none when it would leave the directory.
std::optional<fs::path> fileFor(const fs::path& root, const std::string& path) {
    fs::path relative = fs::path(path).relative_path().lexically_normal();
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return root / relative;
}

std::optional<std::string> readWhole(const std::optional<fs::path>& path) {
    if (!path || !fs::is_regular_file(*path)) {
        return std::nullopt;
    }
    return quillmoss::test::fileContent(*path);
}

std::string answer(const fs::path& root, const LoopbackRequest& request) {
    if (request.method.empty()) {
        return readWhole(fileFor(root, request.target)).value_or("3Not found\t\t\t0\r\n");
    }
    std::optional<std::string> body = readWhole(fileFor(root, request.target));
    if (!body) {
        return quillmoss::test::httpAnswer(
            request, {.status = 404, .contentType = "text/plain", .body = "not found\n"});
    }
    HttpAnswer found{.contentType = "application/octet-stream", .body = *body};
    if (auto type = quillmoss::contentTypeForPath(request.target)) {
        found.contentType = std::string(*type);
    }
    return quillmoss::test::httpAnswer(request, found);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: serve-directory DIR\n");
        return 2;
    }
    fs::path root = fs::absolute(argv[1]);
    quillmoss::test::LoopbackServer server(
        [root](const LoopbackRequest& request) { return answer(root, request); });
    if (!server.ok()) {
        return 1;
    }
    quillmoss::test::announcePortAndServe(server.port());
}
