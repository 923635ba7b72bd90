#include "platform/vcl/Threads.h"

#include "platform/vcl/MessageQueue.h"

TThread::TThread() = default;

TThread::~TThread() {
  if (FStarted && !FFinished) {
    Terminate();
    WaitFor();
  }
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
  if (FThread.joinable()) FThread.detach();
}

void TThread::Start() {
  if (FStarted.exchange(true)) return;
  FThread = std::jthread([this] { Run(); });
}

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    // An exception ends the worker; the class library keeps it for the owner, we drop it.
  }
  if (OnTerminate) {
    try {
      Synchronize([this] { OnTerminate(this); });
    } catch (...) {
    }
  }
  const bool freeSelf = FreeOnTerminate;
  FFinished = true;
  TMainThreadQueue& q = MainThreadQueue();
  q.Notify();
  if (freeSelf) q.Queue([this] { delete this; });
}

int TThread::WaitFor() {
  if (!FStarted) return ReturnValue;
  TMainThreadQueue& q = MainThreadQueue();
  if (q.IsMainThread())
    q.ServeUntil([this] { return FFinished.load(); });
  else
    while (!FFinished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
  return ReturnValue;
}

void TThread::Synchronize(const std::function<void()>& fn) { MainThreadQueue().Call(fn); }

void TThread::Queue(std::function<void()> fn) { MainThreadQueue().Queue(std::move(fn)); }
