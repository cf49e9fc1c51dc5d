#pragma once

#include <cstdint>
#include <string>

namespace quillmoss {

// What a page fetch hands back. A default-constructed result is the reset
// state.
struct FetchResult {
    long responseCode = 0;  // HTTP status; 0 for Gopher
    std::string body;
    std::uint64_t contentLength = 0;  // the announced length, else the body length
    std::string contentType;          // as received, or derived from a Gopher item type
    std::string location;             // redirect target of a 3xx answer
};

}  // namespace quillmoss
