#pragma once
// Worker threads on std::jthread with the class library's synchronised call.
#include <atomic>
#include <functional>
#include <thread>

#include "platform/vcl/Components.h"

class TThread : public TObject {
public:
  TThread();
  // Derived classes end their work before their members go: call Terminate and WaitFor in their destructor.
  ~TThread() override;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  bool Finished() const { return FFinished; }
  bool Started() const { return FStarted; }
  // Waits for the end of Execute; on the GUI thread it keeps running the calls that the worker
  // hands over (Synchronize, SendMessage) meanwhile, so it never deadlocks. Answers ReturnValue.
  int WaitFor();
  std::thread::id ThreadID() const { return FThread.get_id(); }
  // Runs fn on the GUI thread; the worker waits until it has run.
  void Synchronize(const std::function<void()>& fn);
  // Runs fn on the GUI thread later, without waiting.
  void Queue(std::function<void()> fn);
  bool FreeOnTerminate = false;
  // Runs on the GUI thread after Execute.
  std::function<void(TObject* Sender)> OnTerminate;

protected:
  virtual void Execute() = 0;
  int ReturnValue = 0;
  std::stop_token StopToken() const { return FThread.get_stop_token(); }

private:
  void Run();
  std::jthread FThread;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FStarted{false};
};
