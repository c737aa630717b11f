/*
 * Replaces the C allocation functions and operator new and delete for the whole program, so that
 * the blocks one thread requests between a start and a stop can be counted. Each replacement
 * passes the work to glibc's own allocator and, while counting is on, adds to plain counters that
 * only the thread which called start touches. C++ allocations go through the replaced malloc, so
 * they appear in both totals.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <pthread.h>
#include <unistd.h>

extern "C" {
// glibc's own entry points: calling malloc from the malloc below would recurse without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<bool> g_counting{false};
pthread_t g_countingThread{};
std::size_t g_blocks = 0;
std::size_t g_newCalls = 0;
bool g_trace = false;
// Set while a trace is being written, since backtrace may itself allocate and would otherwise
// re-enter countBlock.
bool g_inTrace = false;

// Only the thread that counts, and never the trace's own allocations.
inline bool counts() {
    return g_counting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), g_countingThread) &&
           !g_inTrace;
}

void countBlock() {
    ++g_blocks;
    if (g_trace) {
        g_inTrace = true;
        void* frames[24];
        const int n = backtrace(frames, 24);
        backtrace_symbols_fd(frames, n, 2);
        static const char sep[] = "----\n";
        (void)!write(2, sep, sizeof sep - 1);
        g_inTrace = false;
    }
}

} // namespace

namespace bench {

void startCountingAllocations(bool trace) {
    // The environment is read once, on the first start; later changes to the variable have no
    // effect.
    static const bool traceWanted = std::getenv("TUK_TRACE_ALLOCS") != nullptr;
    g_blocks = 0;
    g_newCalls = 0;
    g_trace = trace && traceWanted;
    g_countingThread = pthread_self();
    // Switched on last, after the totals are cleared and the thread is recorded.
    g_counting.store(true);
}

AllocationCount stopCountingAllocations() {
    g_counting.store(false);
    g_trace = false;
    return {g_blocks, g_newCalls};
}

} // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    if (counts()) {
        countBlock();
    }
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    if (counts()) {
        countBlock();
    }
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    void* q = __libc_realloc(p, size);
    // Only a block that moved or is new counts: growing in place returns the same pointer and adds
    // nothing, while realloc(nullptr, 64) adds one. A failed call adds nothing, unlike malloc,
    // which counts before it allocates.
    if (q && q != p && counts()) {
        countBlock();
    }
    return q;
}

void free(void* p) {
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
    if (counts()) {
        countBlock();
    }
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // Counted once, inside memalign.
    void* p = memalign(alignment, size);
    if (!p) {
        return 12; // ENOMEM
    }
    *out = p;
    return 0;
}

} // extern "C"

// operator new and delete over the counted malloc; the new calls are counted on their own too.
// GCC, inlining them into callers, takes malloc paired with delete for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (counts()) {
        ++g_newCalls;
    }
    // A zero size becomes 1 because malloc(0) may return null, which would look like a failure
    // here. One new int[4] ends here through operator new[] and adds one new call and one block.
    if (void* p = malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counts()) {
        ++g_newCalls;
    }
    return malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    free(p);
}
void operator delete[](void* p) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    free(p);
}
