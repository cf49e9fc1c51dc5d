#pragma once

#include <cstddef>

namespace quillmoss::bench {

// The benchmark program replaces the global allocation functions so that it
// can tell how much memory a laid-out document holds: every operator new of
// the process is counted, by the size the allocator really gave.

// Bytes allocated through operator new and not yet freed.
std::size_t heapInUse();
// The most heapInUse() reached since the last resetHeapPeak().
std::size_t heapPeak();
void resetHeapPeak();

}  // namespace quillmoss::bench
