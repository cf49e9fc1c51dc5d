#include "doc/prefault.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quillmoss {

namespace {

// The kernel takes page-aligned addresses: from the start of the page the
// buffer begins in, which belongs to the same mapping.
constexpr std::uintptr_t page = 4096;

std::uintptr_t pageStart(const void* data) {
    return reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
}

}  // namespace

void adviseLargePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Below two large pages the buffer holds at most one whole one.
    constexpr std::size_t worthIt = std::size_t(4) << 20;
    if (bytes < worthIt) {
        return;
    }
    std::uintptr_t begin = pageStart(data);
    madvise(reinterpret_cast<void*>(begin), reinterpret_cast<std::uintptr_t>(data) + bytes - begin,
            MADV_HUGEPAGE);
#endif
}

void prefaultForWriting([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Small buffers come from pages the allocator has already mapped.
    constexpr std::size_t worthIt = std::size_t(1) << 20;
    if (bytes < worthIt) {
        return;
    }
    std::uintptr_t begin = pageStart(data);
    auto end = reinterpret_cast<std::uintptr_t>(data) + bytes;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace quillmoss
