// The threads a process's work can keep busy: the processors it may run on, not all the machine's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/core/Cores.h"
#include "base/core/OrderedPool.h"

#if defined(__linux__)
#include <sched.h>

namespace {

std::vector<int> AllowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

// The calling thread (and the threads it starts) runs on the first count of its processors while
// this lives; then on all of them again.
class TNarrowed {
public:
    explicit TNarrowed(size_t count) {
        CPU_ZERO(&FOld);
        sched_getaffinity(0, sizeof FOld, &FOld);
        const std::vector<int> cpus = AllowedProcessors();
        cpu_set_t set;
        CPU_ZERO(&set);
        for (size_t i = 0; i < count && i < cpus.size(); ++i) CPU_SET(cpus[i], &set);
        EXPECT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    }
    ~TNarrowed() { sched_setaffinity(0, sizeof FOld, &FOld); }
    TNarrowed(const TNarrowed&) = delete;
    TNarrowed& operator=(const TNarrowed&) = delete;

private:
    cpu_set_t FOld;
};

// The most items a pool made with no thread count ran at once.
int MostAtOnce(size_t items) {
    std::atomic<int> running{0}, most{0};
    TOrderedPool pool(items, [&](size_t) {
        const int r = ++running;
        for (int m = most; r > m && !most.compare_exchange_weak(m, r);) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --running;
    });
    for (size_t i = 0; i < items; ++i) EXPECT_TRUE(pool.Wait(i));
    return most;
}

}  // namespace

TEST(Cores, AreTheProcessorsTheProcessMayRunOn) {
    const size_t all = AllowedProcessors().size();
    EXPECT_EQ(UsableCores(), std::min<size_t>(all, std::max(1u, std::thread::hardware_concurrency())));
    for (size_t n = 1; n <= std::min<size_t>(all, 3); ++n) {
        TNarrowed narrowed(n);
        EXPECT_EQ(UsableCores(), n);
    }
    EXPECT_EQ(UsableCores(), std::min<size_t>(all, std::max(1u, std::thread::hardware_concurrency())));
}

TEST(Cores, APoolWithoutAThreadCountTakesOneThreadPerUsableProcessor) {
    const size_t all = AllowedProcessors().size();
    for (size_t n = 1; n <= std::min<size_t>(all, 2); ++n) {
        TNarrowed narrowed(n);
        EXPECT_LE(MostAtOnce(24), static_cast<int>(n));
    }
}
#endif
