#pragma once

#include <cstddef>
#include <string>

namespace quillmoss {

// No page body is larger.
inline constexpr std::size_t maxPageBytes = 5'000'000;

// The body of one transfer and the most it may grow to. The bytes are
// reserved to the limit up front, so appending never reallocates.
struct PageBody {
    explicit PageBody(std::size_t limit);

    std::string bytes;
    std::size_t limit;
};

// libcurl write callback with a PageBody as its data: appends the chunk, or
// returns 0 to abort the transfer when the chunk would pass the limit.
std::size_t appendBodyChunk(char* data, std::size_t size, std::size_t count, void* body);

}  // namespace quillmoss
