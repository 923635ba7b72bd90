#include "picturelist/core/ListWorker.h"

TListWorker::~TListWorker() {
    // The last owner may be the thread itself, after the list let it go.
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

void TListWorker::Start() {
    thread_ = std::jthread([self = shared_from_this()] { self->Run(); });
}

void TListWorker::Run() {
    try {
        Execute();
    } catch (...) {
        // a worker ends quietly; what it merged stays
    }
    sink_->Post([self = shared_from_this()] {
        if (self->attached_ && self->OnExit) self->OnExit(*self);
    });
}

void TListWorker::SetPaused(bool paused) {
    {
        std::lock_guard lock(pauseLock_);
        paused_ = paused;
    }
    pauseChanged_.notify_all();
}

bool TListWorker::Paused() const {
    std::lock_guard lock(pauseLock_);
    return paused_;
}

bool TListWorker::WaitWhilePaused() {
    std::unique_lock lock(pauseLock_);
    pauseChanged_.wait(lock, stop_.get_token(), [this] { return !paused_; });
    return !stop_.stop_requested();
}

void TListWorker::Release() {
    attached_ = false;
    OnExit = nullptr;
    RequestStop();
    if (thread_.joinable()) thread_.detach();
}

void TListWorker::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool TListWorker::Sync(const std::function<void()>& call) {
    bool ran = false;
    bool delivered = sink_->Synchronize([&] {
        if (!attached_) return;
        call();
        ran = true;
    });
    return delivered && ran;
}
