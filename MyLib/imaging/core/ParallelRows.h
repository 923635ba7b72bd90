#pragma once
// Runs fn(begin, end) over [0, count) in bands on a few threads when the work is large enough.
// Each band writes its own rows only, so the result does not depend on the split.
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "base/core/Cores.h"

// While one lives, ParallelRows on this thread runs on the thread itself (for workers that
// already take one picture each).
class TSerialRows {
public:
    TSerialRows() : FWas(On()) { On() = true; }
    ~TSerialRows() { On() = FWas; }
    TSerialRows(const TSerialRows&) = delete;
    TSerialRows& operator=(const TSerialRows&) = delete;
    static bool& On() {
        static thread_local bool on = false;
        return on;
    }

private:
    bool FWas;
};

template <typename Fn>
void ParallelRows(int count, int64_t workPerRow, Fn&& fn) {
    if (TSerialRows::On()) {
        fn(0, count);
        return;
    }
    int64_t total = workPerRow * count;
    unsigned hw = UsableCores();
    int threads = static_cast<int>(std::min<int64_t>({static_cast<int64_t>(hw), 8, total / 200000 + 1, count}));
    if (threads <= 1) {
        fn(0, count);
        return;
    }
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<size_t>(threads - 1));
    int band = (count + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        int b = t * band, e = std::min(count, b + band);
        if (b < e) pool.emplace_back([&fn, b, e] { fn(b, e); });
    }
    fn(0, std::min(count, band));
}
