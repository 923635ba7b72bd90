#pragma once
// The GUI thread's side of messages and synchronised calls.
#include <QEvent>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/vcl/Messages.h"

class TWinControl;

class TMessageEvent : public QEvent {
public:
    explicit TMessageEvent(const TMessage& m) : QEvent(EventType()), Message(m) {}
    static QEvent::Type EventType();
    TMessage Message;
};

// Window handles: small numbers that stay invalid once their control is gone.
HWND RegisterWindow(TWinControl* control);
void UnregisterWindow(HWND wnd);
// The control of a live handle; only meaningful on the GUI thread.
TWinControl* FindControl(HWND wnd);

// Calls that other threads hand to the GUI thread and wait for.
class TMainThreadQueue {
public:
    TMainThreadQueue();
    ~TMainThreadQueue();
    bool IsMainThread() const { return std::this_thread::get_id() == FMainThread; }
    // Runs fn on the GUI thread and returns when it has run; exceptions come back to the caller.
    void Call(const std::function<void()>& fn);
    // Queues fn for the GUI thread without waiting.
    void Queue(std::function<void()> fn);
    // Runs what is waiting; on the GUI thread only. Answers whether anything ran.
    bool RunPending();
    // Waits on the GUI thread until done() holds, running handed-in calls meanwhile.
    void ServeUntil(const std::function<bool()>& done);
    // Wakes a ServeUntil to test its condition again.
    void Notify();

private:
    struct Task {
        std::function<void()> fn;
        bool done = false;
        bool waited = false;
        std::exception_ptr error;
    };
    void Wake();
    std::thread::id FMainThread;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<std::shared_ptr<Task>> FTasks;
    std::shared_ptr<bool> FAlive;
};

// The queue of the running application.
TMainThreadQueue& MainThreadQueue();
