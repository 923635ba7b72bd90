#pragma once
// The common part of a picture list's worker threads: the stop request, the pause between
// pictures, and calls into the GUI thread that are dropped once the list has let the worker go.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "picturelist/core/ScanSink.h"

class TListWorker : public std::enable_shared_from_this<TListWorker> {
public:
    explicit TListWorker(std::shared_ptr<TScanSink> sink) : FSink(std::move(sink)) {}
    virtual ~TListWorker();
    TListWorker(const TListWorker&) = delete;
    TListWorker& operator=(const TListWorker&) = delete;

    // GUI thread. The thread keeps the worker alive until it ends.
    void Start();
    void RequestStop() { FStop.request_stop(); }
    bool StopRequested() const { return FStop.stop_requested(); }
    // A paused worker waits before its next picture; a stop request ends the wait.
    void SetPaused(bool paused);
    bool Paused() const;
    // GUI thread: the list lets the worker go. Its pending and later GUI calls are dropped, it is
    // asked to stop and ends on its own; nothing waits for it.
    void Release();
    // GUI thread, from OnExit: waits for the thread, which has made its last GUI call.
    void Join();

    // GUI thread, queued by the thread as its last act; not called after Release.
    std::function<void(TListWorker&)> OnExit;

protected:
    virtual void Execute() = 0;
    // Runs the call on the GUI thread and waits; false when it was dropped (the list let the
    // worker go, or the GUI side shuts down).
    bool Sync(const std::function<void()>& call);
    // Between pictures: returns at once unless paused; false when a stop was requested.
    bool WaitWhilePaused();
    const std::shared_ptr<TScanSink> FSink;

private:
    void Run();
    std::stop_source FStop;
    mutable std::mutex FPauseLock;
    std::condition_variable_any FPauseChanged;
    bool FPaused = false;
    bool FAttached = true;  // read and written on the GUI thread only
    std::jthread FThread;
};
