// Serves the files of one directory on 127.0.0.1 over Gemini, with a
// self-signed certificate made at start, for tests that drive the real
// browser. Prints the port, then serves until it is killed.
//   gemini-serve-directory DIR
// A request's path names a file under DIR. Files of a known ending get their
// content type as the meta; others are application/octet-stream; a missing
// file is a "51 Not found".

#include <cstdio>
#include <filesystem>
#include <optional>

#include "doc/document_types.h"
#include "net/gemini_url.h"
#include "net/url.h"
#include "support/gemini_server.h"
#include "support/loopback_socket.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using quillmoss::test::GeminiReply;

// The file a request names, or none when it would leave the directory.
std::optional<fs::path> fileFor(const fs::path& root, const std::string& request) {
    std::string path;
    quillmoss::urlPath(request, path);
    fs::path relative = fs::path(path).relative_path().lexically_normal();
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return root / relative;
}

GeminiReply answer(const fs::path& root, const std::string& request) {
    std::optional<fs::path> file = fileFor(root, request);
    if (!file || !fs::is_regular_file(*file)) {
        return {"51 Not found\r\n"};
    }
    std::string type = "application/octet-stream";
    if (auto known = quillmoss::contentTypeForPath(file->string())) {
        type = std::string(*known);
    }
    return {"20 " + type + "\r\n" + quillmoss::test::fileContent(*file)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: gemini-serve-directory DIR\n");
        return 2;
    }
    fs::path root = fs::absolute(argv[1]);
    quillmoss::test::TlsIdentity identity;
    if (!identity.ok()) {
        return 1;
    }
    quillmoss::test::GeminiServer server(
        [root](const std::string& request) { return answer(root, request); }, identity);
    if (!server.ok()) {
        return 1;
    }
    quillmoss::test::announcePortAndServe(server.port());
}
