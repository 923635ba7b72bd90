#pragma once
// A GUI thread for the worker tests: the test's own thread runs the queued and synchronised calls
// of the workers in a loop and records the messages they send.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "picturelist/core/ListWorkers.h"

struct TRecordedMessage {
    int Message;
    size_t Records;  // records in the list when the message arrived
    bool operator==(const TRecordedMessage&) const = default;
};

class TRecordingSink : public TScanSink {
public:
    bool Route = true;  // hand +8, +9, +10 to the list's handlers
    std::vector<TRecordedMessage> Messages;
    std::function<void(int, TListWorkers&)> OnMessage;  // after recording, before routing
    int LastFound = -1;
    int Steps = 0;
    std::thread::id GuiThread = std::this_thread::get_id();

    bool Synchronize(const std::function<void()>& call) override {
        std::unique_lock lock(FLock);
        bool done = false;
        FQueue.push_back([&] {
            call();
            std::lock_guard g(FLock);
            done = true;
            FDoneChanged.notify_all();
        });
        FQueued.notify_all();
        FDoneChanged.wait(lock, [&] { return done; });
        return true;
    }
    void Post(std::function<void()> call) override {
        std::lock_guard lock(FLock);
        FQueue.push_back(std::move(call));
        FQueued.notify_all();
    }
    void ListMessage(int message, TListWorkers& list) override {
        Messages.push_back({message, list.List().Doc.Table.Picts.size()});
        if (OnMessage) OnMessage(message, list);
        if (Route) list.HandleMessage(message);
    }
    void ShowFoundCount(TListWorkers&, int found) override { LastFound = found; }
    void StepProgress(TListWorkers&, int steps) override { Steps += steps; }

    // Runs queued calls until done() holds; false after the time limit.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::function<void()> call;
            {
                std::unique_lock lock(FLock);
                // in slices: what is waited for may happen on another thread without a call
                auto slice = std::min(end, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
                if (!FQueued.wait_until(lock, slice, [&] { return !FQueue.empty(); })) {
                    if (std::chrono::steady_clock::now() >= end) return done();
                    continue;
                }
                call = std::move(FQueue.front());
                FQueue.pop_front();
            }
            call();
        }
        return true;
    }
    // Runs queued calls until the message has arrived count times.
    bool RunUntilMessage(int message, int count = 1) {
        return RunUntil([&] { return Count(message) >= count; });
    }
    int Count(int message) const {
        int n = 0;
        for (const auto& m : Messages) n += m.Message == message ? 1 : 0;
        return n;
    }
    std::vector<int> Codes() const {
        std::vector<int> c;
        for (const auto& m : Messages) c.push_back(m.Message);
        return c;
    }

private:
    std::mutex FLock;
    std::condition_variable FQueued, FDoneChanged;
    std::deque<std::function<void()>> FQueue;
};
