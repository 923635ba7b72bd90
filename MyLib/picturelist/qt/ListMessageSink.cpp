#include "picturelist/qt/ListMessageSink.h"

#include "platform/vcl/MessageQueue.h"

bool TListMessageSink::Synchronize(const std::function<void()>& call) {
    auto alive = FAlive;
    if (!alive->load()) return false;
    TMainThreadQueue& queue = MainThreadQueue();
    if (queue.IsMainThread()) {
        call();
        return true;
    }
    bool ran = false;
    queue.Call([&] {
        if (!alive->load()) return;
        call();
        ran = true;
    });
    return ran;
}

void TListMessageSink::Post(std::function<void()> call) {
    // A dropped call still runs its destructor on the GUI thread, which lets a worker go there.
    MainThreadQueue().Queue([alive = FAlive, call = std::move(call)] {
        if (alive->load()) call();
    });
}

void TListMessageSink::ListMessage(int message, TListWorkers&) {
    // Already on the GUI thread: sent, not posted, so the handlers run before the worker goes on.
    if (FAlive->load()) SendMessage(FTarget.load(), static_cast<std::uint32_t>(message), FList, 0);
}

void TListMessageSink::ShowFoundCount(TListWorkers&, int found) {
    if (FAlive->load() && OnFoundCount) OnFoundCount(found);
}
