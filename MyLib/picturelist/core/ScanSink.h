#pragma once
// What the scan and pre-read workers of a picture list need of the GUI side: the synchronised call,
// a queued call, and the thread messages the owner form hands back to the list.
#include <functional>

class TListWorkers;

// Thread messages of the list workers (wParam: the list they belong to).
enum TWorkerMessage : int {
    kWmUser = 0x0400,
    wmScanDone = kWmUser + 8,         // the scan is over, just before its thread ends
    wmFirstPictsFound = kWmUser + 9,  // the found records fill one screen (or the scan ended with some)
    wmMorePictsFound = kWmUser + 10,  // another batch was merged
    wmPreReadGone = kWmUser + 19,     // the pre-read thread is gone
    wmScanGone = kWmUser + 20,        // the scan thread is gone
};

class TScanSink {
public:
    virtual ~TScanSink() = default;
    // Runs the call on the GUI thread and waits until it has run; false when it was dropped
    // (the GUI side is shutting down).
    virtual bool Synchronize(const std::function<void()>& call) = 0;
    // Queues the call to the GUI thread and returns at once.
    virtual void Post(std::function<void()> call) = 0;
    // On the GUI thread: a worker's message for the list. The owner routes +8, +9 and +10 back to
    // the list's handlers (TListWorkers::HandleMessage); a message it does not route is lost.
    virtual void ListMessage(int message, TListWorkers& list) = 0;
    // On the GUI thread: the number of records found so far (the scroll bar shows it while scanning).
    virtual void ShowFoundCount(TListWorkers& list, int found) {}
    // On the GUI thread: busy steps of the progress display for pre-read records.
    virtual void StepProgress(TListWorkers& list, int steps) {}
};
