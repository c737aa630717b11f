/*
 * Replaces the C allocator and operator new for the whole process and charges blocks to watched
 * libraries by return address. Each allocating entry point takes the address it was called from,
 * which is compared with the code ranges that watchLoadedLibraries() collected. A match gets a
 * header and is added to the byte total; other calls go on to glibc. Freeing looks at the header's
 * marker instead of the caller, so a block leaves the total whoever frees it. Ranges and total are
 * shared between threads through atomics.
 */
#include "LibraryHeapMeter.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <new>

extern "C" {
// Called directly, these keep the replacements below from calling themselves, and they need no
// dlsym lookup, which matters because malloc runs long before main().
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

// The code ranges of the watched libraries; entries up to g_rangeCount are complete.
struct CodeRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};
constexpr int kMaxRanges = 256;
CodeRange g_ranges[kMaxRanges];
std::atomic<int> g_rangeCount{0};
std::atomic<std::size_t> g_watchedBytes{0};
using UsableSize = std::size_t (*)(void*);
UsableSize g_realUsableSize = nullptr;

// A watched block: the header sits right before the pointer handed out. The word just before it
// is, for every other block, glibc's chunk size field, which never holds this value.
constexpr std::uint64_t kMagic = 0x7a11ed5eedb10c5fULL;
// Two 64-bit words: size and offset packed together, then the marker. Being 16 bytes, it also
// keeps a 16-byte aligned base aligned for the caller.
constexpr std::size_t kHeader = 16;
constexpr std::uint64_t kSizeMask = (std::uint64_t{1} << 48) - 1;

inline bool isWatchedCaller(const void* caller) {
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    const int n = g_rangeCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        if (at >= g_ranges[i].begin && at < g_ranges[i].end) {
            return true;
        }
    }
    return false;
}

inline std::uint64_t* headerOf(void* p) {
    return reinterpret_cast<std::uint64_t*>(static_cast<char*>(p) - kHeader);
}

inline bool isWatchedBlock(void* p) {
    return p && headerOf(p)[1] == kMagic;
}

// `alignment` is 0 for malloc's own.
void* allocateWatched(std::size_t size, std::size_t alignment) {
    // A large alignment is used as the offset too, so that base plus offset stays aligned. For 64
    // the pointer lies 64 bytes after the base, and the header fills the last 16 bytes of that
    // gap.
    const std::size_t offset = alignment > kHeader ? alignment : kHeader;
    // The size has to fit the 48 bits it is stored in; refusing here also comes before size +
    // offset is computed.
    if (size > kSizeMask - offset) {
        return nullptr;
    }
    void* base =
        alignment > kHeader ? __libc_memalign(alignment, size + offset) : __libc_malloc(size + offset);
    if (!base) {
        return nullptr;
    }
    void* p = static_cast<char*>(base) + offset;
    std::uint64_t* header = headerOf(p);
    // 100 bytes from plain malloc store 100 in the low 48 bits and 16 above them.
    header[0] = static_cast<std::uint64_t>(size) | static_cast<std::uint64_t>(offset) << 48;
    header[1] = kMagic;
    // Relaxed order is enough: no other data is published through the total.
    g_watchedBytes.fetch_add(size, std::memory_order_relaxed);
    return p;
}

std::size_t watchedSize(void* p) {
    return static_cast<std::size_t>(headerOf(p)[0] & kSizeMask);
}

void freeWatched(void* p) {
    std::uint64_t* header = headerOf(p);
    const std::size_t offset = static_cast<std::size_t>(header[0] >> 48);
    g_watchedBytes.fetch_sub(static_cast<std::size_t>(header[0] & kSizeMask), std::memory_order_relaxed);
    // Cleared before the memory goes back, so that a later block at this place is not taken for a
    // watched one by a stale marker.
    header[1] = 0;
    __libc_free(static_cast<char*>(p) - offset);
}

void* allocate(std::size_t size, const void* caller) {
    return isWatchedCaller(caller) ? allocateWatched(size, 0) : __libc_malloc(size);
}

void* allocateAligned(std::size_t alignment, std::size_t size, const void* caller) {
    return isWatchedCaller(caller) ? allocateWatched(size, alignment) : __libc_memalign(alignment, size);
}

void release(void* p) {
    if (isWatchedBlock(p)) {
        freeWatched(p);
    } else {
        __libc_free(p);
    }
}

// Carries both lists through the single data pointer of dl_iterate_phdr; it owns neither.
struct Search {
    const std::vector<std::string>* parts;
    std::vector<std::string>* found;
};

// Runs once for each loaded object, and returning 0 lets the walk go on. Objects without a name,
// as glibc reports the main program, are passed over.
int collectRanges(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    const char* name = info->dlpi_name;
    if (!name || !*name) {
        return 0;
    }
    bool wanted = false;
    for (const std::string& part : *search->parts) {
        wanted = wanted || std::strstr(name, part.c_str()) != nullptr;
    }
    if (!wanted) {
        return 0;
    }
    search->found->emplace_back(name);
    int n = g_rangeCount.load(std::memory_order_relaxed);
    for (int i = 0; i < info->dlpi_phnum && n < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        // Return addresses lie in code, so only executable segments count. Loaded at 0x70000000
        // with p_vaddr 0x1000 and p_memsz 0x2000, a segment covers 0x70001000 up to, but not
        // including, 0x70003000.
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            g_ranges[n].begin = info->dlpi_addr + segment.p_vaddr;
            g_ranges[n].end = g_ranges[n].begin + segment.p_memsz;
            // The count is raised only after the entry is filled. Its release pairs with the
            // acquire in isWatchedCaller(), so another thread does not read a half-written range.
            g_rangeCount.store(++n, std::memory_order_release);
        }
    }
    return 0;
}

} // namespace

namespace bench {

std::vector<std::string> watchLoadedLibraries(const std::vector<std::string>& nameParts) {
    if (!g_realUsableSize) {
        // RTLD_NEXT skips the replacement in this executable and finds the C library's own
        // function.
        g_realUsableSize = reinterpret_cast<UsableSize>(dlsym(RTLD_NEXT, "malloc_usable_size"));
    }
    std::vector<std::string> found;
    Search search{&nameParts, &found};
    dl_iterate_phdr(&collectRanges, &search);
    return found;
}

std::size_t watchedHeapBytes() {
    return g_watchedBytes.load(std::memory_order_relaxed);
}

} // namespace bench

extern "C" {

// The return address must be taken in the entry point itself; inside a helper it could name this
// file's code instead of the caller's.
void* malloc(std::size_t size) {
    return allocate(size, __builtin_return_address(0));
}

void* calloc(std::size_t n, std::size_t size) {
    if (!isWatchedCaller(__builtin_return_address(0))) {
        return __libc_calloc(n, size);
    }
    // Without this check the product could wrap: 2^61 elements of 16 bytes would multiply to 0.
    if (size != 0 && n > SIZE_MAX / size) {
        return nullptr;
    }
    void* p = allocateWatched(n * size, 0);
    if (p) {
        std::memset(p, 0, n * size);
    }
    return p;
}

void* realloc(void* p, std::size_t size) {
    const void* caller = __builtin_return_address(0);
    if (!p) {
        return allocate(size, caller);
    }
    // A block keeps its kind when resized: an ordinary one stays uncounted even if a watched
    // library resizes it, and a watched one stays counted whoever does. The caller matters only
    // for a null pointer.
    if (!isWatchedBlock(p)) {
        return __libc_realloc(p, size);
    }
    if (size == 0) {
        freeWatched(p);
        return nullptr;
    }
    // The new block comes first, so on failure the old one is still valid and counted. Growing 100
    // bytes to 300 copies 100, and so does shrinking 300 to 100.
    void* q = allocateWatched(size, 0);
    if (q) {
        const std::size_t old = watchedSize(p);
        std::memcpy(q, p, old < size ? old : size);
        freeWatched(p);
    }
    return q;
}

void free(void* p) {
    release(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
    return allocateAligned(alignment, size, __builtin_return_address(0));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return allocateAligned(alignment, size, __builtin_return_address(0));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = allocateAligned(alignment, size, __builtin_return_address(0));
    if (!p) {
        return 12; // ENOMEM
    }
    *out = p;
    return 0;
}

std::size_t malloc_usable_size(void* p) {
    if (isWatchedBlock(p)) {
        return watchedSize(p);
    }
    return g_realUsableSize ? g_realUsableSize(p) : 0;
}

} // extern "C"

// GCC, inlining them into callers, takes malloc paired with delete for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    // A zero-size new must still return a non-null pointer, so it asks for one byte.
    if (void* p = allocate(size ? size : 1, __builtin_return_address(0))) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size ? size : 1, __builtin_return_address(0))) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size ? size : 1, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size ? size : 1, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = allocateAligned(static_cast<std::size_t>(alignment), size ? size : 1,
                                  __builtin_return_address(0))) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = allocateAligned(static_cast<std::size_t>(alignment), size ? size : 1,
                                  __builtin_return_address(0))) {
        return p;
    }
    throw std::bad_alloc();
}
// The forms of delete can ignore size and alignment: the header holds both the size and the way
// back to the base, and glibc's free takes aligned blocks too.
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
