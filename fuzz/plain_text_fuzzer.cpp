// The plain text layout at any geometry.

#include <cstddef>
#include <cstdint>

#include "doc/plain_text.h"
#include "layout_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quillmoss::fuzz::runLayout(data, size, quillmoss::layoutPlainText, false);
    return 0;
}
