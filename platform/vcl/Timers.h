#pragma once
// Timers and the millisecond clock behind GetTickCount; tests replace the clock with a manual one.
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/vcl/Components.h"

class QTimer;

class TTimeSource {
public:
    virtual ~TTimeSource() = default;
    virtual std::uint32_t TickCount() = 0;
    // Calls fn every interval milliseconds until stopped; answers an id for StopTimer.
    virtual int StartTimer(int interval, std::function<void()> fn) = 0;
    virtual void StopTimer(int id) = 0;
};

// The real clock: Qt timers on the GUI thread.
class TQtTimeSource : public TTimeSource {
public:
    TQtTimeSource();
    ~TQtTimeSource() override;
    std::uint32_t TickCount() override;
    int StartTimer(int interval, std::function<void()> fn) override;
    void StopTimer(int id) override;

private:
    QElapsedTimer FClock;
    std::map<int, std::unique_ptr<QTimer>> FTimers;
    int FNext = 1;
};

// A clock that moves only when told; due timers fire in time order inside Advance.
class TManualTimeSource : public TTimeSource {
public:
    explicit TManualTimeSource(std::uint32_t start = 0) : FNow(start) {}
    std::uint32_t TickCount() override { return FNow; }
    int StartTimer(int interval, std::function<void()> fn) override;
    void StopTimer(int id) override { FTimers.erase(id); }
    void Advance(std::uint32_t ms);
    int ActiveTimers() const { return static_cast<int>(FTimers.size()); }

private:
    struct Entry {
        int interval;
        std::uint64_t due;
        std::function<void()> fn;
    };
    std::uint64_t FNow;
    std::map<int, Entry> FTimers;
    int FNext = 1;
};

// Milliseconds of the application's clock, wrapping at 32 bits.
std::uint32_t GetTickCount();

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    int Interval() const { return FInterval; }
    void SetInterval(int v);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    std::function<void(TObject* Sender)> OnTimer;

private:
    void UpdateTimer();
    int FInterval = 1000;
    bool FEnabled = true;
    int FId = 0;
    TTimeSource* FSource = nullptr;
};
