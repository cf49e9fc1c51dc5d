// The markdown layout at any geometry.

#include <cstddef>
#include <cstdint>

#include "doc/markdown.h"
#include "layout_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quillmoss::fuzz::runLayout(data, size, quillmoss::layoutMarkdown, false);
    return 0;
}
