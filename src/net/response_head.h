#pragma once

#include <cstddef>

namespace quillmoss {

// Whether the head of the last answer on a transfer arrived whole. libcurl
// takes a connection that closes in the middle of the header lines for the
// end of an answer without a body, and reports success.
struct ResponseHead {
    bool complete = false;
};

// libcurl header callback with a ResponseHead as its data: a status line
// starts a head, the empty line after the header lines ends it.
std::size_t readHeadLine(char* data, std::size_t size, std::size_t count, void* head);

}  // namespace quillmoss
