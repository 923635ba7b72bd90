#pragma once
// The GUI side of a list's workers: synchronised and queued calls through the application's queue,
// and the thread messages sent to a window (the list, or the form that routes them to it). Once
// detached every call is dropped, so workers of a destroyed list never reach it.
#include <atomic>
#include <memory>

#include "picturelist/core/ScanSink.h"
#include "platform/vcl/Messages.h"

class TListMessageSink : public TScanSink {
public:
    // Messages go to the window with the list's window in wParam.
    TListMessageSink(HWND target, HWND list) : FTarget(target), FList(list) {}
    void SetTarget(HWND target) { FTarget = target; }
    void Detach() { FAlive->store(false); }
    bool Attached() const { return FAlive->load(); }

    bool Synchronize(const std::function<void()>& call) override;
    void Post(std::function<void()> call) override;
    void ListMessage(int message, TListWorkers& list) override;
    void ShowFoundCount(TListWorkers& list, int found) override;

    std::function<void(int found)> OnFoundCount;

private:
    std::atomic<HWND> FTarget;
    const HWND FList;
    std::shared_ptr<std::atomic<bool>> FAlive = std::make_shared<std::atomic<bool>>(true);
};
