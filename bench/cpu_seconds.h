#pragma once
// CPU time for the benchmarks' in-run ratios: on a shared machine a thread's or the process's
// CPU time holds still where the wall clock does not.
#include <time.h>

namespace kesh {

inline double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The calling thread's (work done on one thread), and the whole process's (work spread over threads).
inline double threadSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
inline double processSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace kesh
