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
    TOrderedPool pool(
        n,
        [&](size_t i) {
            const int r = ++running;
            // Raises most to r without a lock. A failed exchange reloads m with the current value,
            // and the loop ends once that is no longer below r.
            for (int m = most; r > m && !most.compare_exchange_weak(m, r);) {}
            // later items finish first
            std::this_thread::sleep_for(std::chrono::microseconds(200 * ((n - i) % 7)));
            // Each item writes its own element, so the threads need no lock between them; the
            // owner reads an element only after Wait for that item has returned.
            out[i] = static_cast<int>(i * i);
            --running;
        },
        4);
    for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(pool.Wait(i));
        EXPECT_EQ(out[i], static_cast<int>(i * i));
    }
    EXPECT_LE(most.load(), 4);
    // At least two items overlapped, so the pool did not simply run them one after another.
    EXPECT_GE(most.load(), 2);
}

TEST(OrderedPool, ThreadsRunNoFurtherAheadThanAllowed) {
    std::atomic<size_t> highest{0};
    TOrderedPool pool(
        50,
        [&](size_t i) {
            for (size_t h = highest; i > h && !highest.compare_exchange_weak(h, i);) {}
        },
        4, 3);
    // Gives the threads time to run too far ahead if the pool would let them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(highest.load(), 2u);  // nothing taken yet: items 0, 1, 2
    ASSERT_TRUE(pool.Wait(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Waiting for item 10 moves the bound to 10 + 3 = 13.
    EXPECT_LE(highest.load(), 13u);
    EXPECT_TRUE(pool.Ready(10));
    ASSERT_TRUE(pool.Wait(49));
}

TEST(OrderedPool, StoppingSkipsWhatHasNotStarted) {
    std::atomic<int> ran{0};
    TOrderedPool pool(
        100,
        [&](size_t) {
            ++ran;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        },
        2, 4);
    ASSERT_TRUE(pool.Wait(0));
    pool.Stop();
    // An item that had not started when the pool stopped gives false instead of blocking forever.
    EXPECT_FALSE(pool.Wait(99));
    // With a lead of 4 and only item 0 waited for, items 0 to 4 at most can have started, well
    // below 10.
    EXPECT_LT(ran.load(), 10);
}

TEST(OrderedPool, AnItemThatThrowsIsDoneAndTheOthersGoOn) {
    std::vector<int> out(8, 0);
    TOrderedPool pool(
        8,
        [&](size_t i) {
            // The exception must stay inside the pool: item 3 still counts as done, its element
            // keeps the 0, and the thread goes on with other items.
            if (i == 3) throw std::runtime_error("bad picture");
            out[i] = 1;
        },
        3);
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(pool.Wait(i));
    EXPECT_EQ(out, (std::vector<int>{1, 1, 1, 0, 1, 1, 1, 1}));
}

TEST(OrderedPool, NothingToDoMakesNoThreads) {
    TOrderedPool pool(0, [](size_t) { FAIL(); });
    EXPECT_EQ(pool.Count(), 0u);
}

namespace {

// Waits up to a few seconds for the condition; true when it came.
template <typename Cond>
bool SoonTrue(Cond cond) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
         std::chrono::steady_clock::now() < end;) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, in case the condition came true during the final sleep.
    return cond();
}

}  // namespace

TEST(OrderedPool, AdmissionKeepsWhatRunsWithinItsBudget) {
    // Costs of the items against a budget of 4; an item alone always runs.
    const std::vector<int> cost = {1, 1, 1, 4, 1, 6, 2, 2, 3, 1, 1, 1};
    const int budget = 4;
    int inUse = 0;  // under the pool's lock
    std::vector<size_t> entered;
    std::atomic<int> running{0}, runningCost{0}, most{0};
    std::atomic<bool> overBudget{false};
    TPoolAdmission admission{[&](size_t i) {
                                 // With the first three items inside, inUse is 3 and item 3 would
                                 // make it 7, so it has to wait. Item 5 costs 6, more than the
                                 // whole budget, and enters only when nothing else is in use.
                                 if (inUse > 0 && inUse + cost[i] > budget) return false;
                                 inUse += cost[i];
                                 entered.push_back(i);
                                 return true;
                             },
                             [&](size_t i) { inUse -= cost[i]; }};
    TOrderedPool pool(
        cost.size(),
        [&](size_t i) {
            const int r = ++running;
            const int c = runningCost += cost[i];
            // r > 1 excuses an item that runs alone, which may cost more than the budget.
            if (r > 1 && c > budget) overBudget = true;
            for (int m = most; r > m && !most.compare_exchange_weak(m, r);) {}
            // the first item is held until a second runs beside it
            if (i == 0) SoonTrue([&] { return most >= 2; });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Taken off before the work returns, and so before the pool gives the cost back and
            // admits another item; otherwise the sum could pass the budget by mistake.
            runningCost -= cost[i];
            --running;
        },
        4, TOrderedPool::kAnyAhead, admission);
    for (size_t i = 0; i < cost.size(); ++i) ASSERT_TRUE(pool.Wait(i));
    EXPECT_FALSE(overBudget);
    EXPECT_GE(most.load(), 2);
    // Each admitted cost was given back by the time the waits were over.
    EXPECT_EQ(inUse, 0);
    // admitted in order, each once
    std::vector<size_t> order(cost.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Cheaper items do not overtake: item 4 would fit where item 3 does not, but still enters
    // after it.
    EXPECT_EQ(entered, order);
}

TEST(OrderedPool, StopEndsAWaitForAdmission) {
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    // Nothing enters beside a running item.
    int inside = 0;
    // The test and the count are one expression: ++inside gives 1, which is true, so the item that
    // is let in is counted at once.
    TPoolAdmission one{[&](size_t) { return inside == 0 && ++inside; }, [&](size_t) { --inside; }};
    TOrderedPool pool(
        5,
        [&](size_t) {
            ++ran;
            SoonTrue([&] { return release.load(); });
        },
        3, TOrderedPool::kAnyAhead, one);
    // Makes sure item 0 is running before the stop, while the other threads are held back by the
    // admission.
    ASSERT_TRUE(SoonTrue([&] { return ran == 1; }));
    pool.Stop();
    // Released only after the stop, so item 0 was still running when it came. A running item is
    // finished, and its Wait gives true.
    release = true;
    EXPECT_TRUE(pool.Wait(0));
    EXPECT_FALSE(pool.Wait(1));
    EXPECT_EQ(ran, 1);
}

TEST(OrderedPool, NoneAheadRunsOnlyWhatTheOwnerWaitsForOrLetsThrough) {
    // Starts at -1 so that "nothing ran" differs from "item 0 ran".
    std::atomic<int> highest{-1};
    TOrderedPool pool(
        20,
        [&](size_t i) {
            for (int h = highest; int(i) > h && !highest.compare_exchange_weak(h, int(i));) {}
        },
        3, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(highest.load(), -1);  // nothing waited for yet
    // With no lead allowed, the wait itself is what lets items 0 to 2 run.
    ASSERT_TRUE(pool.Wait(2));
    EXPECT_EQ(highest.load(), 2);
    // Lets items up to 6 run without the owner blocking on them.
    pool.Advance(6);
    EXPECT_TRUE(SoonTrue([&] { return highest == 6; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(highest.load(), 6);
    EXPECT_TRUE(SoonTrue([&] { return pool.Ready(6); }));
}

TEST(OrderedPool, AWaitLetsTheOwnerWorkAndEndsWhenTheOwnerGivesUp) {
    std::atomic<bool> release{false};
    TOrderedPool pool(
        2,
        [&](size_t i) {
            // Holds item 0 until the owner releases it. SoonTrue gives up after a few seconds, so
            // a failing test does not hang.
            if (i == 0) SoonTrue([&] { return release.load(); });
        },
        2);
    int idles = 0;
    // the owner gives up on its fifth turn while item 0 still runs
    EXPECT_FALSE(pool.Wait(0, std::chrono::milliseconds(1), [&] { return ++idles < 5; }));
    EXPECT_EQ(idles, 5);
    // The second thread finishes item 1 although item 0 is still held.
    EXPECT_TRUE(pool.Wait(1, std::chrono::milliseconds(1), [] { return true; }));
    release = true;
    idles = 0;
    // Giving up earlier did not cancel item 0, so a second wait for it succeeds.
    EXPECT_TRUE(pool.Wait(0, std::chrono::milliseconds(1), [&] {
        ++idles;
        return true;
    }));
}
