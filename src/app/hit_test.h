#pragma once

// Which cell of the installed document, and which link, lies under a pixel.

#include <cstdint>

namespace quillmoss {

// The index of the visible cell of docText that holds document pixel (x, y),
// or all ones (-1) when none does.
std::uint64_t pixelToTextIndex(int x, int y);

// pixelToTextIndex for a pointer position of the window, mapped through the
// renderer's logical size and the scroll offsets.
std::uint64_t textIndexAt(int windowX, int windowY);

// The first link holding a text index, or -1.
int linkAt(std::uint64_t index);

}  // namespace quillmoss
