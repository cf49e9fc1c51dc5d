// Installing a page: the layout chosen by content type, else by the
// address's ending, the column limit, the title fallback and the scroll to
// the fragment. Input: the geometry, a byte for the column limit, the
// content type and the address as length-prefixed fields, then the body.

#include <climits>
#include <cstddef>
#include <cstdint>

#include "app/page_view.h"
#include "app/shell.h"
#include "doc/installation.h"
#include "fuzz_input.h"
#include "nav/page_state.h"
#include "page_checks.h"
#include "support/fresh_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmoss;
    test::resetState();
    std::string_view input = fuzz::asText(data, size);
    fuzz::Geometry geometry = fuzz::takeGeometry(input);
    fuzz::applyGeometry(geometry);
    std::uint8_t columns = fuzz::takeByte(input);
    maxColumns = columns == 0xFF ? INT_MAX : columns;
    viewportWidth = geometry.rect.w;
    viewportHeight = geometry.rect.h;
    pageState.contentType = fuzz::takeField(input);
    pageState.url = fuzz::takeField(input);
    pageState.body = input;
    needsLayout = true;

    installDocument();
    fuzz::checkInstalledPage();
    return 0;
}
