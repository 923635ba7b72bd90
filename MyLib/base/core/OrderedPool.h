#pragma once
// Ordered parallel work: items 0 .. count-1 run on a pool of threads, each thread taking the next
// item as it comes free and never more than a set number of items past the one the owner waits
// for; the owner takes the results in order on its own thread. The work must not wait for the
// owner's thread: the pool is joined when it is destroyed. An item whose work throws counts as
// done.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "base/core/Cores.h"

// Lets an item start only when a shared resource (memory, say) allows it. Both calls are made
// under the pool's lock, so they must be quick and need no lock of their own. Enter(i) is asked
// for the next item in order until it answers true; it is asked again whenever an item ends.
// Leave(i) follows the end of every item that entered. Enter must admit an item when no item
// it admitted is running, or the pool stalls.
struct TPoolAdmission {
    std::function<bool(size_t)> Enter;
    std::function<void(size_t)> Leave;
};

class TOrderedPool {
public:
    static constexpr size_t kAnyAhead = std::numeric_limits<size_t>::max();

    // threads 0: one per core. ahead: how many items past the one the owner waits for the
    // threads may take (0: only that one). Items start in order of their numbers.
    TOrderedPool(size_t count, std::function<void(size_t)> work, unsigned threads = 0, size_t ahead = kAnyAhead,
                 TPoolAdmission admission = {})
        : FWork(std::move(work)), FAdmission(std::move(admission)), FDone(count, 0), FAhead(ahead) {
        if (threads == 0) threads = UsableCores();
        threads = static_cast<unsigned>(std::min<size_t>(threads, count));
        FThreads.reserve(threads);
        for (unsigned t = 0; t < threads; ++t) FThreads.emplace_back([this] { Run(); });
    }
    ~TOrderedPool() {
        Stop();
        FThreads.clear();  // joins
    }
    TOrderedPool(const TOrderedPool&) = delete;
    TOrderedPool& operator=(const TOrderedPool&) = delete;

    size_t Count() const { return FDone.size(); }
    // Waits until item i is done and lets the threads run up to i + ahead; false when the pool
    // was stopped before the item ran.
    bool Wait(size_t i) {
        std::unique_lock lk(FMx);
        MoveWindow(i);
        FCv.wait(lk, [&] { return Settled(i); });
        return FDone[i] != 0;
    }
    // The same, calling idle() every period while item i is not done, without the pool's lock;
    // idle answering false ends the wait. True when the item is done.
    bool Wait(size_t i, std::chrono::milliseconds period, const std::function<bool()>& idle) {
        std::unique_lock lk(FMx);
        MoveWindow(i);
        while (!FCv.wait_for(lk, period, [&] { return Settled(i); })) {
            lk.unlock();
            const bool go = idle();
            lk.lock();
            if (!go) break;
        }
        return FDone[i] != 0;
    }
    // Lets the threads run up to i + ahead, as a wait for item i does, without waiting.
    void Advance(size_t i) {
        {
            std::lock_guard lk(FMx);
            MoveWindow(i);
        }
        FCv.notify_all();
    }
    // Whether item i is done, without waiting.
    bool Ready(size_t i) {
        std::lock_guard lk(FMx);
        return FDone[i] != 0;
    }
    // Items not started yet are skipped; running ones finish.
    void Stop() {
        {
            std::lock_guard lk(FMx);
            FQuit = true;
        }
        FCv.notify_all();
    }

private:
    std::function<void(size_t)> FWork;
    TPoolAdmission FAdmission;
    std::vector<char> FDone;
    size_t FAhead;
    // FTaken: one past the furthest item the owner has waited for.
    size_t FNext = 0, FTaken = 0;
    bool FQuit = false;
    std::mutex FMx;
    std::condition_variable FCv;
    std::vector<std::jthread> FThreads;

    void MoveWindow(size_t i) {
        if (i + 1 > FTaken) {
            FTaken = i + 1;
            FCv.notify_all();
        }
    }
    bool Settled(size_t i) const { return FDone[i] != 0 || (FQuit && i >= FNext); }
    bool InWindow() const { return FAhead == kAnyAhead || FNext < FTaken + FAhead; }
    // Under the lock: whether the thread is to end, or else takes the next item into i.
    bool Take(size_t& i) {
        if (FQuit || FNext >= FDone.size()) return true;
        if (!InWindow() || (FAdmission.Enter && !FAdmission.Enter(FNext))) return false;
        i = FNext++;
        return true;
    }

    void Run() {
        for (;;) {
            size_t i = FDone.size();
            {
                std::unique_lock lk(FMx);
                FCv.wait(lk, [&] { return Take(i); });
                if (i == FDone.size()) return;
            }
            try {
                FWork(i);
            } catch (...) {
                // the item is done, without its result
            }
            {
                std::lock_guard lk(FMx);
                FDone[i] = 1;
                if (FAdmission.Leave) FAdmission.Leave(i);
            }
            FCv.notify_all();
        }
    }
};
