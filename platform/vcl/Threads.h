#pragma once
// Worker threads on std::jthread with the class library's synchronised call.
//
// One stop mechanism: Terminate requests the thread's stop token. Execute checks Terminated()
// between items, and its waits (Sleep, WaitWhileSuspended, or its own condition_variable_any
// waits on StopToken()) wake as soon as the stop is requested.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <latch>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/vcl/Components.h"

// tpIdle and tpLowest run under SCHED_IDLE (only when nothing else wants the processor), the
// others as nice values; raising above normal needs the right to do so and is skipped without it.
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread : public TObject {
public:
    TThread();
    // Derived classes end their work before their members go: call Terminate and WaitFor in their destructor.
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    // Requests the stop token; a suspended worker wakes to see it. Before Start, Execute never runs.
    void Terminate();
    bool Terminated() const;
    bool Finished() const { return FFinished; }
    bool Started() const { return FStarted; }
    // Waits for the end of Execute; on the GUI thread it keeps running the calls that the worker
    // hands over (Synchronize, SendMessage) meanwhile, so it never deadlocks. Answers ReturnValue.
    int WaitFor();
    std::thread::id ThreadID() const { return FThread.get_id(); }

    // A pause that the worker takes at its next WaitWhileSuspended (between two items), not at once.
    void Suspend();
    void Resume();
    bool Suspended() const;

    TThreadPriority Priority() const { return FPriority; }
    // Applies at once to a running worker, else when it starts.
    void SetPriority(TThreadPriority p);

    // Runs fn on the GUI thread; the worker waits until it has run. fn may pump messages
    // (Application->ProcessMessages, ProcessMessagesUntil) even when the GUI thread was itself
    // pumping when the call arrived. An exception of fn comes back to the worker.
    void Synchronize(const std::function<void()>& fn);
    // Runs fn on the GUI thread later, without waiting.
    void Queue(std::function<void()> fn);
    bool FreeOnTerminate = false;
    // Runs on the GUI thread after Execute.
    std::function<void(TObject* Sender)> OnTerminate;

protected:
    virtual void Execute() = 0;
    int ReturnValue = 0;
    std::stop_token StopToken() const { return FToken; }
    // Blocks while the thread is suspended; answers false once it is terminated.
    bool WaitWhileSuspended();
    // Sleeps for d unless terminated meanwhile; answers false when terminated.
    bool Sleep(std::chrono::milliseconds d);

private:
    void Run();
    void ApplyPriority();
    std::jthread FThread;
    std::stop_token FToken;
    std::latch FGate{1};  // the worker waits until Start has set up its stop token
    bool FStopBeforeStart = false;
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FStarted{false};
    std::atomic<TThreadPriority> FPriority{tpNormal};
    std::atomic<int> FTid{0};
    mutable std::mutex FLock;
    std::condition_variable_any FWake;
    bool FSuspended = false;
};

// Runs events and the calls that workers hand over, on the GUI thread, until done() holds or
// timeoutMs has passed (negative: no limit). It sleeps while nothing arrives instead of spinning,
// also inside a synchronised call. Answers done().
bool ProcessMessagesUntil(const std::function<bool()>& done, int timeoutMs = -1);
