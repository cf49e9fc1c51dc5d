#pragma once

#include <cstddef>

namespace quillmoss {

// Maps the memory of a large buffer that is about to be written, in one
// call: a page of hundreds of megabytes of text otherwise takes one page
// fault per 4 KiB as it is first written, and the faults cost more than the
// writing. Only a request; where the system does not support it the buffer
// is mapped fault by fault as before.
void prefaultForWriting(void* data, std::size_t bytes);

// Asks for large pages (2 MiB) under a buffer of many megabytes, given
// before any of it is written: a page of text then costs one fault per
// large page instead of 512, and fewer address translations as it is read.
// Only a request, as above.
void adviseLargePages(void* data, std::size_t bytes);

}  // namespace quillmoss
