#pragma once
// The calling thread's CPU time: what a benchmark on a shared machine times, since the wall
// clock would also count whoever else ran meanwhile (including the software rasteriser's own
// threads on the pinned core).

#include <ctime>

namespace bench {

// In seconds.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double threadMilliseconds() {
    return threadSeconds() * 1e3;
}

} // namespace bench
