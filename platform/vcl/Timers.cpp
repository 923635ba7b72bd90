/*
 * Provides repeating timers and a millisecond tick from an exchangeable time source, either Qt's
 * or a manual one. TTimer holds an id from the application's source and gets a new one whenever
 * its interval or enabled state changes. Ids start at 1, so 0 can stand for no timer.
 */
#include "platform/vcl/Timers.h"

#include <QTimer>
#include <chrono>

#include "platform/vcl/Forms.h"

TQtTimeSource::TQtTimeSource() { FClock.start(); }
TQtTimeSource::~TQtTimeSource() = default;

std::uint32_t TQtTimeSource::TickCount() { return static_cast<std::uint32_t>(FClock.elapsed()); }

int TQtTimeSource::StartTimer(int interval, std::function<void()> fn) {
    const int id = FNext++;
    auto t = std::make_unique<QTimer>();
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(interval);
    QObject::connect(t.get(), &QTimer::timeout, std::move(fn));
    t->start();
    FTimers[id] = std::move(t);
    return id;
}

void TQtTimeSource::StopTimer(int id) { FTimers.erase(id); }

int TManualTimeSource::StartTimer(int interval, std::function<void()> fn) {
    const int id = FNext++;
    FTimers[id] = Entry{interval, FNow + static_cast<std::uint64_t>(interval), std::move(fn)};
    return id;
}

void TManualTimeSource::Advance(std::uint32_t ms) {
    const std::uint64_t target = FNow + ms;
    for (;;) {
        int next = 0;
        // Starting one past the target lets a timer due exactly at the target fire. With interval
        // 10 from time 0, Advance(25) fires at 10 and 20, then leaves the clock at 25.
        std::uint64_t due = target + 1;
        for (const auto& [id, e] : FTimers)
            if (e.due < due) {
                due = e.due;
                next = id;
            }
        if (!next) break;
        FNow = due;
        Entry& e = FTimers[next];
        // Moved on before the call, since fn may erase this entry. The minimum step of 1 keeps a
        // zero interval from looping forever.
        e.due += static_cast<std::uint64_t>(std::max(1, e.interval));
        const auto fn = e.fn;  // the call may stop the timer
        fn();
    }
    FNow = target;
}

std::uint32_t GetTickCount() {
    if (Application) return Application->TimeSource().TickCount();
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateTimer(); }

TTimer::~TTimer() {
    // The source is used only while it is still the application's current one, as a replaced
    // source may be gone.
    if (FId && FSource && Application && &Application->TimeSource() == FSource) FSource->StopTimer(FId);
}

void TTimer::SetInterval(int v) {
    if (v == FInterval) return;
    FInterval = v;
    UpdateTimer();
}

void TTimer::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FId && FSource) FSource->StopTimer(FId);
    FId = 0;
    FSource = nullptr;
    // The timer then stays idle until a later change of interval or enabled state comes through
    // here.
    if (!FEnabled || FInterval <= 0 || !Application) return;
    FSource = &Application->TimeSource();
    FId = FSource->StartTimer(FInterval, [this] {
        if (OnTimer) OnTimer(this);
    });
}
