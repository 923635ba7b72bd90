#include "base/core/Cores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

unsigned UsableCores() {
    const unsigned all = std::max(1u, std::thread::hardware_concurrency());
#if defined(__linux__)
    // A set big enough for the machine's processors (their numbers may run past their count).
    const int size = static_cast<int>(std::max(all, 1024u));
    cpu_set_t* set = CPU_ALLOC(size);
    if (!set) return all;
    const size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set);
    int usable = 0;
    if (sched_getaffinity(0, bytes, set) == 0) usable = CPU_COUNT_S(bytes, set);
    CPU_FREE(set);
    if (usable > 0) return std::min(all, static_cast<unsigned>(usable));
#endif
    return all;
}
