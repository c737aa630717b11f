#pragma once
// Counts the heap allocations the main thread makes while counting is on: every block from the
// C allocator (malloc, calloc, realloc to a new block, the aligned forms), which is where
// operator new, SDL, SDL_ttf and FreeType all get their memory, and apart from that the
// operator new calls among them. Defined in AllocationCounter.cpp, which must be linked into the
// benchmark executable itself (its malloc then stands in front of the C library's for every
// shared library too). glibc only: the real allocator is reached through its __libc_ entry points.
//
// TUK_TRACE_ALLOCS=1 prints the call stack of every allocation counted while `trace` is on.

#include <cstddef>

namespace bench {

struct AllocationCount {
    std::size_t blocks = 0;   // all of them
    std::size_t newCalls = 0; // of which by operator new
};

// Starts counting on the calling thread (the main thread); `trace` also prints stacks.
void startCountingAllocations(bool trace = false);
AllocationCount stopCountingAllocations();

} // namespace bench
