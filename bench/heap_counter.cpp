#include "heap_counter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace quillmoss::bench {

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* counted(void* p) {
    if (p) {
        std::size_t size = malloc_usable_size(p);
        std::size_t now = inUse.fetch_add(size) + size;
        std::size_t high = peak.load();
        while (now > high && !peak.compare_exchange_weak(high, now)) {
        }
    }
    return p;
}

void* allocate(std::size_t size) {
    void* p = counted(std::malloc(size == 0 ? 1 : size));
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    void* p = nullptr;
    if (posix_memalign(&p, std::max(sizeof(void*), std::size_t(alignment)), size == 0 ? 1 : size) !=
        0) {
        throw std::bad_alloc();
    }
    return counted(p);
}

void release(void* p) {
    if (p) {
        inUse.fetch_sub(malloc_usable_size(p));
        std::free(p);
    }
}

}  // namespace

std::size_t heapInUse() {
    return inUse.load();
}

std::size_t heapPeak() {
    return peak.load();
}

void resetHeapPeak() {
    peak.store(inUse.load());
}

}  // namespace quillmoss::bench

using quillmoss::bench::allocate;
using quillmoss::bench::allocateAligned;
using quillmoss::bench::release;

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
