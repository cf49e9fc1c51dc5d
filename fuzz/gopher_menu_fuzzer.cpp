// The gopher menu layout at any geometry.

#include <cstddef>
#include <cstdint>

#include "doc/gopher_menu.h"
#include "layout_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quillmoss::fuzz::runLayout(data, size, quillmoss::layoutGopherMenu, false);
    return 0;
}
