/*
 * Runs Execute on a worker thread and hands its callbacks to the GUI thread through the main
 * thread queue. Start opens a gate once the stop token is in place; Run then sets the priority,
 * calls Execute and OnTerminate, and sets FFinished, which WaitFor and the destructor watch. Waits
 * on the GUI thread keep serving that queue, since the worker may itself be blocked on a call
 * there.
 */
#include "platform/vcl/Threads.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageQueue.h"

namespace {

// Lets a handed-over call pump again while it runs.
class TPumpGuardRelease {
public:
    TPumpGuardRelease() : FWas(Application && Application->ReleasePumpGuard()) {}
    ~TPumpGuardRelease() {
        if (Application) Application->RestorePumpGuard(FWas);
    }

private:
    bool FWas;
};

int NiceOf(TThreadPriority p) {
    switch (p) {
    case tpIdle:
    case tpLowest:
        return 19;
    case tpLower:
        return 10;
    case tpNormal:
        return 0;
    case tpHigher:
        return -5;
    case tpHighest:
        return -10;
    case tpTimeCritical:
        return -15;
    }
    return 0;
}

}  // namespace

TThread::TThread() = default;

TThread::~TThread() {
    if (FStarted && !FFinished) {
        Terminate();
        WaitFor();
    }
    if (!FStarted) return;
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
    // Still joinable here means that the worker itself runs this destructor. It cannot join
    // itself, and without the detach the jthread destructor would try to.
    if (FThread.joinable()) FThread.detach();
}

void TThread::Start() {
    // The exchange lets only the first call through, so a thread is not started twice, nor again
    // after it has ended.
    if (FStarted.exchange(true)) return;
    FThread = std::jthread([this](std::stop_token) {
        FGate.wait();
        Run();
    });
    FToken = FThread.get_stop_token();
    // The request comes before the gate opens, so Run sees it and skips Execute, though
    // OnTerminate still runs.
    if (FStopBeforeStart) FThread.request_stop();
    FGate.count_down();
}

void TThread::Terminate() {
    if (!FStarted) {
        FStopBeforeStart = true;
        return;
    }
    // condition_variable_any waits on the token wake by themselves.
    FThread.request_stop();
}

bool TThread::Terminated() const { return FStarted ? FToken.stop_requested() : FStopBeforeStart; }

void TThread::Suspend() {
    std::lock_guard g(FLock);
    FSuspended = true;
}

void TThread::Resume() {
    {
        std::lock_guard g(FLock);
        FSuspended = false;
    }
    FWake.notify_all();
}

bool TThread::Suspended() const {
    std::lock_guard g(FLock);
    return FSuspended;
}

bool TThread::WaitWhileSuspended() {
    std::unique_lock l(FLock);
    FWake.wait(l, FToken, [this] { return !FSuspended; });
    return !FToken.stop_requested();
}

bool TThread::Sleep(std::chrono::milliseconds d) {
    std::unique_lock l(FLock);
    // The condition is never true, so a notify from Resume does not cut the sleep short; only the
    // elapsed time or a stop ends it.
    FWake.wait_for(l, FToken, d, [] { return false; });
    return !FToken.stop_requested();
}

void TThread::SetPriority(TThreadPriority p) {
    FPriority = p;
    // FTid is zero until Run stores it. Each side writes its own atomic before reading the
    // other's, so a priority set during startup is not missed by both.
    if (FTid) ApplyPriority();
}

void TThread::ApplyPriority() {
    const TThreadPriority p = FPriority;
    const int tid = FTid;
    sched_param none{};
    none.sched_priority = 0;
    const bool idle = p == tpIdle || p == tpLowest;
    // Failures leave the thread as it was: a user may lower a thread but not always raise it.
    pthread_setschedparam(FThread.native_handle(), idle ? SCHED_IDLE : SCHED_OTHER, &none);
    // On Linux a nice value belongs to a thread, so passing the thread id changes this worker
    // only.
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceOf(p));
}

void TThread::Run() {
    FTid = static_cast<int>(syscall(SYS_gettid));
    if (FPriority != tpNormal) ApplyPriority();
    if (!FToken.stop_requested()) {
        try {
            Execute();
        } catch (...) {
            // An exception ends the worker; the class library keeps it for the owner, we drop it.
        }
    }
    if (OnTerminate) {
        try {
            Synchronize([this] { OnTerminate(this); });
        } catch (...) {}
    }
    // Deletion is queued further down instead of done here, because the destructor joins this
    // thread, which must first return from Run.
    const bool freeSelf = FreeOnTerminate;
    // Set only after OnTerminate, so a waiter that this releases finds the handler done.
    FFinished = true;
    TMainThreadQueue& q = MainThreadQueue();
    q.Notify();
    // Wakes a GUI thread that sleeps in ProcessMessagesUntil.
    if (freeSelf) q.Queue([this] { delete this; });
    else q.Queue([] {});
}

int TThread::WaitFor() {
    if (!FStarted) return ReturnValue;
    TMainThreadQueue& q = MainThreadQueue();
    if (q.IsMainThread()) q.ServeUntil([this] { return FFinished.load(); });
    else
        while (!FFinished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
    return ReturnValue;
}

void TThread::Synchronize(const std::function<void()>& fn) {
    MainThreadQueue().Call([&fn] {
        TPumpGuardRelease release;
        fn();
    });
}

void TThread::Queue(std::function<void()> fn) { MainThreadQueue().Queue(std::move(fn)); }

bool ProcessMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    TMainThreadQueue& q = MainThreadQueue();
    if (!q.IsMainThread()) {
        // Not the GUI thread: nothing to pump, only to wait.
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (timeoutMs >= 0 && t.elapsed() >= timeoutMs) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    QElapsedTimer t;
    t.start();
    // A condition that changes on another thread without an event is seen within one tick.
    QTimer tick;
    tick.start(15);
    QEventLoop loop;
    for (;;) {
        // Handed-over calls go first since they may fulfil the condition. Asking done before the
        // timeout gives a zero timeout one full round and counts a success reached at the limit.
        q.RunPending();
        if (done()) return true;
        if (timeoutMs >= 0 && t.elapsed() >= timeoutMs) return false;
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}
