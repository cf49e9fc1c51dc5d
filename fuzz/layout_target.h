#pragma once

#include <cstddef>
#include <cstdint>

#include "doc/installation.h"

namespace quillmoss::fuzz {

// One run of a layout target: the geometry from the first bytes, the rest as
// the body, then the page checks.
void runLayout(const std::uint8_t* data, std::size_t size, LayoutFunction layout, bool html);

}  // namespace quillmoss::fuzz
