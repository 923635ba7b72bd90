/*
 * Runs Execute on a thread that holds a reference to its worker, then posts OnExit to the GUI
 * thread. Start needs the worker to be held by a shared_ptr already, since it calls
 * shared_from_this. Release clears FAttached, which Sync and the posted exit call test on the GUI
 * thread, so neither reaches a list that has let go.
 */
#include "picturelist/core/ListWorker.h"

TListWorker::~TListWorker() {
    // The last owner may be the thread itself, after the list let it go.
    if (FThread.joinable()) {
        if (FThread.get_id() == std::this_thread::get_id()) FThread.detach();
        else FThread.join();
    }
}

void TListWorker::Start() {
    FThread = std::jthread([self = shared_from_this()] { self->Run(); });
}

void TListWorker::Run() {
    try {
        Execute();
    } catch (...) {
        // a worker ends quietly; what it merged stays
    }
    FSink->Post([self = shared_from_this()] {
        if (self->FAttached && self->OnExit) self->OnExit(*self);
    });
}

void TListWorker::SetPaused(bool paused) {
    {
        std::lock_guard lock(FPauseLock);
        FPaused = paused;
    }
    FPauseChanged.notify_all();
}

bool TListWorker::Paused() const {
    std::lock_guard lock(FPauseLock);
    return FPaused;
}

bool TListWorker::WaitWhilePaused() {
    std::unique_lock lock(FPauseLock);
    FPauseChanged.wait(lock, FStop.get_token(), [this] { return !FPaused; });
    // A stop request gives false even if the worker was never paused.
    return !FStop.stop_requested();
}

void TListWorker::Release() {
    FAttached = false;
    OnExit = nullptr;
    RequestStop();
    if (FThread.joinable()) FThread.detach();
}

void TListWorker::Join() {
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

bool TListWorker::Sync(const std::function<void()>& call) {
    bool ran = false;
    bool delivered = FSink->Synchronize([&] {
        if (!FAttached) return;
        call();
        ran = true;
    });
    return delivered && ran;
}
