// Ordered parallel work: results taken in order, the lead of the threads bounded, stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/core/OrderedPool.h"

TEST(OrderedPool, ResultsAreTakenInOrderWhateverTheyTake) {
    const size_t n = 64;
    std::vector<int> out(n, -1);
    std::atomic<int> running{0}, most{0};
    TOrderedPool pool(n, [&](size_t i) {
        const int r = ++running;
        for (int m = most; r > m && !most.compare_exchange_weak(m, r);) {
        }
        // later items finish first
        std::this_thread::sleep_for(std::chrono::microseconds(200 * ((n - i) % 7)));
        out[i] = static_cast<int>(i * i);
        --running;
    }, 4);
    for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(pool.Wait(i));
        EXPECT_EQ(out[i], static_cast<int>(i * i));
    }
    EXPECT_LE(most.load(), 4);
    EXPECT_GE(most.load(), 2);
}

TEST(OrderedPool, ThreadsRunNoFurtherAheadThanAllowed) {
    std::atomic<size_t> highest{0};
    TOrderedPool pool(50, [&](size_t i) {
        for (size_t h = highest; i > h && !highest.compare_exchange_weak(h, i);) {
        }
    }, 4, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(highest.load(), 2u);  // nothing taken yet: items 0, 1, 2
    ASSERT_TRUE(pool.Wait(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(highest.load(), 13u);
    EXPECT_TRUE(pool.Ready(10));
    ASSERT_TRUE(pool.Wait(49));
}

TEST(OrderedPool, StoppingSkipsWhatHasNotStarted) {
    std::atomic<int> ran{0};
    TOrderedPool pool(100, [&](size_t) {
        ++ran;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }, 2, 4);
    ASSERT_TRUE(pool.Wait(0));
    pool.Stop();
    EXPECT_FALSE(pool.Wait(99));
    EXPECT_LT(ran.load(), 10);
}

TEST(OrderedPool, AnItemThatThrowsIsDoneAndTheOthersGoOn) {
    std::vector<int> out(8, 0);
    TOrderedPool pool(8, [&](size_t i) {
        if (i == 3) throw std::runtime_error("bad picture");
        out[i] = 1;
    }, 3);
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(pool.Wait(i));
    EXPECT_EQ(out, (std::vector<int>{1, 1, 1, 0, 1, 1, 1, 1}));
}

TEST(OrderedPool, NothingToDoMakesNoThreads) {
    TOrderedPool pool(0, [](size_t) { FAIL(); });
    EXPECT_EQ(pool.Count(), 0u);
}
