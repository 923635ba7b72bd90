/*
 * Maps window handles to live controls and carries calls from other threads to the GUI thread. A
 * posted message becomes a Qt event for the control's widget, while a sent one runs the handler at
 * once on the GUI thread or is handed over by a worker that waits. Handed-over tasks sit in one
 * locked queue, emptied by the Qt event loop or by a ServeUntil in progress. One condition
 * variable serves both sides, so a change wakes all waiters and each tests its own condition.
 */
#include <QCoreApplication>
#include <QTimer>
#include <map>

#include "platform/vcl/Controls.h"
#include "platform/vcl/MessageQueue.h"

namespace {

struct WindowTable {
    std::mutex lock;
    std::map<HWND, TWinControl*> live;
    // Handles count up from 1 and are not handed out again, so an old handle does not reach a
    // newer control.
    HWND next = 1;
};

WindowTable& Windows() {
    static WindowTable table;
    return table;
}

}  // namespace

QEvent::Type TMessageEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

HWND RegisterWindow(TWinControl* control) {
    WindowTable& t = Windows();
    std::lock_guard g(t.lock);
    const HWND h = t.next++;
    t.live[h] = control;
    return h;
}

void UnregisterWindow(HWND wnd) {
    WindowTable& t = Windows();
    std::lock_guard g(t.lock);
    t.live.erase(wnd);
}

TWinControl* FindControl(HWND wnd) {
    WindowTable& t = Windows();
    std::lock_guard g(t.lock);
    auto it = t.live.find(wnd);
    return it == t.live.end() ? nullptr : it->second;
}

bool PostMessage(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    WindowTable& t = Windows();
    std::lock_guard g(t.lock);
    auto it = t.live.find(wnd);
    if (it == t.live.end()) return false;
    // Posting under the lock: the widget cannot go away in between; Qt drops the event if it goes later.
    QCoreApplication::postEvent(it->second->Widget(), new TMessageEvent(TMessage{msg, wParam, lParam, 0}));
    return true;
}

LRESULT SendMessage(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    TMainThreadQueue& q = MainThreadQueue();
    if (q.IsMainThread()) {
        TWinControl* c = FindControl(wnd);
        return c ? c->Perform(msg, wParam, lParam) : 0;
    }
    LRESULT result = 0;
    q.Call([&] {
        // The control is looked up on the GUI thread, since it may go while the call waits; the
        // result then stays 0.
        if (TWinControl* c = FindControl(wnd)) result = c->Perform(msg, wParam, lParam);
    });
    return result;
}

// ---- TMainThreadQueue

TMainThreadQueue::TMainThreadQueue() : FMainThread(std::this_thread::get_id()), FAlive(std::make_shared<bool>(true)) {}

TMainThreadQueue::~TMainThreadQueue() {
    std::lock_guard g(FLock);
    *FAlive = false;
}

void TMainThreadQueue::Wake() {
    // Runs the queue from the GUI thread's event loop, unless the queue has gone by then.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    std::weak_ptr<bool> alive = FAlive;
    QMetaObject::invokeMethod(
        app,
        [this, alive] {
            if (auto a = alive.lock(); a && *a) RunPending();
        },
        Qt::QueuedConnection);
}

void TMainThreadQueue::Call(const std::function<void()>& fn) {
    if (IsMainThread()) {
        fn();
        return;
    }
    auto task = std::make_shared<Task>();
    task->fn = fn;
    task->waited = true;
    {
        std::unique_lock l(FLock);
        FTasks.push_back(task);
    }
    FChanged.notify_all();
    Wake();
    std::unique_lock l(FLock);
    FChanged.wait(l, [&] { return task->done; });
    if (task->error) std::rethrow_exception(task->error);
}

void TMainThreadQueue::Queue(std::function<void()> fn) {
    auto task = std::make_shared<Task>();
    task->fn = std::move(fn);
    {
        std::lock_guard g(FLock);
        FTasks.push_back(task);
    }
    FChanged.notify_all();
    Wake();
}

bool TMainThreadQueue::RunPending() {
    bool any = false;
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::lock_guard g(FLock);
            if (FTasks.empty()) break;
            task = FTasks.front();
            // Taken out under the lock but run without it, so a task may itself queue more work,
            // which this loop then runs too.
            FTasks.pop_front();
        }
        any = true;
        try {
            task->fn();
        } catch (...) {
            // Only a waiting caller gets the exception; one from a Queue task is dropped.
            if (task->waited) task->error = std::current_exception();
        }
        {
            std::lock_guard g(FLock);
            task->done = true;
        }
        FChanged.notify_all();
    }
    return any;
}

// Passing through the lock keeps the wake-up from falling between a ServeUntil's test and its
// wait.
void TMainThreadQueue::Notify() {
    { std::lock_guard g(FLock); }
    FChanged.notify_all();
}

void TMainThreadQueue::ServeUntil(const std::function<bool()>& done) {
    for (;;) {
        RunPending();
        std::unique_lock l(FLock);
        if (done()) return;
        // done() runs with FLock held, so it must not queue or notify here itself. The 20 ms limit
        // picks up a condition that changed without a Notify.
        FChanged.wait_for(l, std::chrono::milliseconds(20), [&] { return !FTasks.empty() || done(); });
        if (FTasks.empty() && done()) return;
    }
}
