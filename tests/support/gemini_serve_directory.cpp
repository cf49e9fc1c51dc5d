// Serves the files of one directory on 127.0.0.1 over Gemini, with a
// self-signed certificate made at start, for tests that drive the real
// browser. Prints the port, then each request line as it comes, and serves
// until it is killed.
//   gemini-serve-directory DIR
// A request's path names a file under DIR; one with a query names the file
// of its path and query together ("ask.reply?Ann") when there is one. Files
// of a known ending get their content type as the meta; a file ending in
// ".reply" is sent as it is, header and all (a question, a redirect); others
// are application/octet-stream; a missing file is a "51 Not found".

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

// The file a request's path names, or none when it would leave the
// directory.
std::optional<fs::path> fileFor(const fs::path& root, const std::string& request) {
    std::string path;
    quillmoss::urlPath(request, path);
    fs::path relative = fs::path(path).relative_path().lexically_normal();
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return root / relative;
}

// The file of file's name and the request's query together, when the
// request has a query and there is such a file; file itself otherwise.
fs::path withQuery(const fs::path& file, const std::string& request) {
    std::size_t query = request.find('?');
    // A query that names a folder is no file of this one.
    if (query == std::string::npos || request.find('/', query) != std::string::npos) {
        return file;
    }
    fs::path answered = file;
    answered += request.substr(query, request.find('#', query) - query);
    return fs::is_regular_file(answered) ? answered : file;
}

GeminiReply answer(const fs::path& root, const std::string& request) {
    std::printf("%s\n", request.c_str());
    std::fflush(stdout);
    std::optional<fs::path> file = fileFor(root, request);
    if (!file) {
        return {"51 Not found\r\n"};
    }
    fs::path sent = withQuery(*file, request);
    if (!fs::is_regular_file(sent)) {
        return {"51 Not found\r\n"};
    }
    if (file->extension() == ".reply") {
        return {quillmoss::test::fileContent(sent)};
    }
    std::string type = "application/octet-stream";
    if (auto known = quillmoss::contentTypeForPath(file->string())) {
        type = std::string(*known);
    }
    return {"20 " + type + "\r\n" + quillmoss::test::fileContent(sent)};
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
