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
        std::unique_lock lock(lock_);
        bool done = false;
        queue_.push_back([&] {
            call();
            std::lock_guard g(lock_);
            done = true;
            doneChanged_.notify_all();
        });
        queued_.notify_all();
        doneChanged_.wait(lock, [&] { return done; });
        return true;
    }
    void Post(std::function<void()> call) override {
        std::lock_guard lock(lock_);
        queue_.push_back(std::move(call));
        queued_.notify_all();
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
                std::unique_lock lock(lock_);
                // in slices: what is waited for may happen on another thread without a call
                auto slice = std::min(end, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
                if (!queued_.wait_until(lock, slice, [&] { return !queue_.empty(); })) {
                    if (std::chrono::steady_clock::now() >= end) return done();
                    continue;
                }
                call = std::move(queue_.front());
                queue_.pop_front();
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
    std::mutex lock_;
    std::condition_variable queued_, doneChanged_;
    std::deque<std::function<void()>> queue_;
};
