#pragma once
// Ordered parallel work: items 0 .. count-1 run on a pool of threads, each thread taking the next
// item as it comes free and never more than a set number of items past the one the owner waits
// for; the owner takes the results in order on its own thread. The work must not wait for the
// owner's thread: the pool is joined when it is destroyed. An item whose work throws counts as
// done.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TOrderedPool {
public:
    // threads 0: one per core; ahead 0: no limit. Items run in order of their numbers.
    TOrderedPool(size_t count, std::function<void(size_t)> work, unsigned threads = 0, size_t ahead = 0)
        : FWork(std::move(work)), FDone(count, 0), FAhead(ahead) {
        if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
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
        if (i + 1 > FTaken) {
            FTaken = i + 1;
            FCv.notify_all();
        }
        FCv.wait(lk, [&] { return FDone[i] != 0 || (FQuit && i >= FNext); });
        return FDone[i] != 0;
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
    std::vector<char> FDone;
    size_t FAhead;
    size_t FNext = 0, FTaken = 0;
    bool FQuit = false;
    std::mutex FMx;
    std::condition_variable FCv;
    std::vector<std::jthread> FThreads;

    void Run() {
        for (;;) {
            size_t i;
            {
                std::unique_lock lk(FMx);
                FCv.wait(lk, [&] { return FQuit || FNext >= FDone.size() || FAhead == 0 || FNext < FTaken + FAhead; });
                if (FQuit || FNext >= FDone.size()) return;
                i = FNext++;
            }
            try {
                FWork(i);
            } catch (...) {
                // the item is done, without its result
            }
            {
                std::lock_guard lk(FMx);
                FDone[i] = 1;
            }
            FCv.notify_all();
        }
    }
};
