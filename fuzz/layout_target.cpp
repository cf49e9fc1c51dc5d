#include "layout_target.h"

#include <string>

#include "fuzz_input.h"
#include "page_checks.h"

namespace quillmoss::fuzz {

void runLayout(const std::uint8_t* data, std::size_t size, LayoutFunction layout, bool html) {
    std::string_view input = asText(data, size);
    Geometry geometry = takeGeometry(input);
    std::string body(input);
    FlatDocument doc = layout(body, geometry.rect, geometry.cell);
    checkPage(doc, geometry.rect, geometry.cell, body.size(), html);
}

}  // namespace quillmoss::fuzz
