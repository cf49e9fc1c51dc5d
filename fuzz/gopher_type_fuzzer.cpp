// The content type a Gopher address gets from the item type in its path,
// and whether the fetcher would accept the document.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "net/fetch.h"
#include "net/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    std::string url(fuzz::asText(data, size));
    std::string path;
    urlPath(url, path);
    std::string_view type = gopherContentType(url, path);
    FUZZ_CHECK(type.empty() || type == "text/gopher" || type == "text/plain" ||
               type == "text/markdown" || type == "text/gemini");
    if (path == "/") {
        FUZZ_CHECK(type == "text/gopher");
    }
    if (!type.empty()) {
        FUZZ_CHECK(isKnownDocument(url, type));
        FUZZ_CHECK(path.size() == 1 || (path.size() >= 3 && path[0] == '/' && path[2] == '/'));
    }
    return 0;
}
