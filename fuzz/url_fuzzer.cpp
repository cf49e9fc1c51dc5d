// The URL utilities: a link resolved against a page address, both fuzzed,
// and the scheme, path and file name of each. Input: the page address as a
// length-prefixed field, then the link.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "nav/page_state.h"
#include "net/url.h"

namespace quillmoss::fuzz {
namespace {

void dissect(const std::string& url) {
    std::string scheme = "unchanged";
    if (!urlScheme(url, scheme)) {
        FUZZ_CHECK(scheme == "unchanged");
        FUZZ_CHECK(!isSupportedUrl(url));
    }
    std::string path;
    FUZZ_CHECK(urlPath(url, path));
    std::string name;
    FUZZ_CHECK(urlFileName(url, name));
    FUZZ_CHECK(name.find('/') == std::string::npos);
    FUZZ_CHECK(path.ends_with(name));
}

}  // namespace
}  // namespace quillmoss::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    std::string_view input = fuzz::asText(data, size);
    // The parser takes zero-terminated strings, so an address ends at its
    // first zero byte whatever follows; the fields may hold any byte.
    pageState.url = fuzz::takeField(input);
    std::string link(input);

    std::string resolved = resolveUrl(link, pageState.url);
    if (isSupportedUrl(link)) {
        FUZZ_CHECK(resolved == link);
    }
    fuzz::dissect(pageState.url);
    fuzz::dissect(link);
    fuzz::dissect(resolved);
    return 0;
}
