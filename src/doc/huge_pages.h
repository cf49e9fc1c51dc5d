#pragma once

#include <cstddef>

namespace quillmoss {

// Asks the kernel to back the not yet touched memory of a large buffer with
// huge pages: a page of tens of megabytes of text otherwise takes one page
// fault per 4 KiB as it is first written, which costs more than writing it.
// Only a hint; nothing changes where the system does not take it.
void adviseHugePages(const void* data, std::size_t bytes);

}  // namespace quillmoss
