#pragma once
// Tells apart the heap that chosen shared libraries hold (the software GL driver: its textures,
// its compiled shaders' data) from everybody else's. It stands in front of the C allocator and
// of operator new: a block whose allocating call comes from code inside a watched library carries
// a small header and counts as that library's until it is freed, by whoever frees it. Defined in
// LibraryHeapMeter.cpp, which must be linked into the benchmark executable itself (its malloc
// then stands in front of the C library's for every shared library too). glibc only: the real
// allocator is reached through its __libc_ entry points.
//
// Only blocks allocated after watchLoadedLibraries() are told apart; the caller starts watching
// once the libraries are loaded (for GL: once the renderer exists).

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// Watches every loaded shared object whose path contains one of `nameParts`; returns the paths
// watched. Call once, from the main thread.
std::vector<std::string> watchLoadedLibraries(const std::vector<std::string>& nameParts);

// Bytes asked for by the watched libraries and not freed yet (any thread).
std::size_t watchedHeapBytes();

} // namespace bench
