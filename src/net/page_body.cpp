#include "net/page_body.h"

namespace quillmoss {

PageBody::PageBody(std::size_t limit) : limit(limit) {
    bytes.reserve(limit);
}

std::size_t appendBodyChunk(char* data, std::size_t size, std::size_t count, void* body) {
    auto& page = *static_cast<PageBody*>(body);
    std::size_t n = size * count;
    if (n > page.limit - page.bytes.size()) {
        return 0;
    }
    page.bytes.append(data, n);
    return n;
}

}  // namespace quillmoss
