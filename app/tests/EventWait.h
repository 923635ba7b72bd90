#pragma once
// Waiting in the window tests. The browser views' engine runs its work on this thread's event
// loop: QTest::qWait and qWaitFor sleep 10 ms after each pass of events, which makes a page load
// about ten times slower. These run the event loop itself and look at the condition every 10 ms.
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace apptest {

// Runs events until done() holds or ms have passed; whether it holds.
inline bool WaitUntil(const std::function<bool()>& done, int ms) {
    if (done()) return true;
    if (ms <= 0) return false;
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(10);
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    limit.start(ms);
    loop.exec();
    return done();
}

// Runs events for ms.
inline void Pause(int ms) {
    WaitUntil([] { return false; }, ms);
}

}  // namespace apptest
