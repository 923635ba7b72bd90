// Workers: stop through the token, pause between items, priority, pumping inside synchronised calls.
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "VclFixture.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Threads.h"

namespace {

using Workers = VclTest;
using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Counts only the processor time of the calling thread. Time spent asleep does not add to it,
// which is how a loop that sleeps is told from one that spins.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// A worker blocked in a long wait that only its stop token can cut short.
class TWaiter : public TThread {
public:
    explicit TWaiter(bool ownWait) : FOwnWait(ownWait) {}
    ~TWaiter() override {
        Terminate();
        WaitFor();
    }
    std::atomic<bool> waiting{false}, ran{false};

protected:
    void Execute() override {
        ran = true;
        waiting = true;
        if (FOwnWait) {
            std::mutex m;
            std::condition_variable_any cv;
            std::unique_lock l(m);
            // The predicate is never true and nobody else can reach the local condition variable,
            // so only the stop token or the 30 s limit ends this wait.
            cv.wait_for(l, StopToken(), std::chrono::seconds(30), [] { return false; });
        } else {
            Sleep(std::chrono::seconds(30));
        }
    }

private:
    bool FOwnWait;
};

TEST_F(Workers, TerminateWakesAWaitOnTheStopToken) {
    for (bool ownWait : {true, false}) {
        SCOPED_TRACE(ownWait ? "condition variable on the token" : "Sleep");
        TWaiter w(ownWait);
        w.Start();
        // The flag is set just before the wait begins, so it shows that the thread runs but not
        // yet that it is blocked; the short sleep below covers that gap.
        ASSERT_TRUE(ProcessMessagesUntil([&] { return w.waiting.load(); }, 30000));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // inside the wait by now
        EXPECT_FALSE(w.Terminated());
        // The limit checked below is 15 s, half of the 30 s wait, so a worker that merely ran out
        // its time would fail.
        const auto start = Clock::now();
        w.Terminate();
        EXPECT_TRUE(w.Terminated());
        w.WaitFor();
        // Woken, not run out: far below the wait, even on a slow, loaded machine.
        EXPECT_LT(ElapsedMs(start), 15000);
        EXPECT_TRUE(w.Finished());
    }
}

TEST_F(Workers, TerminatedBeforeStartNeverExecutes) {
    TWaiter w(false);
    // Start and WaitFor must still work after an early Terminate. The ran flag is what tells the
    // cases apart, because an Execute that did run would find the stop requested and end quickly
    // too.
    w.Terminate();
    EXPECT_TRUE(w.Terminated());
    w.Start();
    w.WaitFor();
    EXPECT_FALSE(w.ran);
    EXPECT_TRUE(w.Finished());
}

class TItemLoop : public TThread {
public:
    ~TItemLoop() override {
        Terminate();
        WaitFor();
    }
    std::atomic<int> items{0};

protected:
    void Execute() override {
        // The pause is taken only here, between items, so an item is never left half done. The
        // call returns false once the thread is terminated, also out of a pause, and that ends the
        // loop.
        while (WaitWhileSuspended()) {
            ++items;
            Sleep(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(Workers, SuspendPausesBetweenItemsAndTerminateEndsThePause) {
    TItemLoop w;
    w.Start();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return w.items >= 3; }, 30000));
    w.Suspend();
    EXPECT_TRUE(w.Suspended());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the item under way ends
    // Suspend does not wait for the worker, so the count is read only after 30 ms, when the item
    // of about 1 ms that was under way has been added.
    const int paused = w.items;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(w.items, paused);
    w.Resume();
    // Three further items show that the loop is running again, not just finishing one it had
    // begun.
    EXPECT_TRUE(ProcessMessagesUntil([&] { return w.items >= paused + 3; }, 30000));
    // Paused once more so that Terminate has to wake the thread. If it did not, WaitFor below
    // would never return.
    w.Suspend();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    w.Terminate();  // while paused
    w.WaitFor();
    EXPECT_LT(ElapsedMs(start), 15000);
}

// Reports the scheduling of its own thread, before and after the owner changes its priority.
class TSchedProbe : public TThread {
public:
    ~TSchedProbe() override {
        Terminate();
        WaitFor();
    }
    // The start values cannot pass for readings: nice values run from -20 to 19 and policies are
    // not negative.
    std::atomic<int> policy{-1}, nice{-100}, samples{0};

protected:
    void Execute() override {
        // Linux keeps the nice value per thread, so the kernel's thread id is needed to ask for
        // this thread's own.
        const auto tid = static_cast<id_t>(syscall(SYS_gettid));
        while (!Terminated()) {
            // The kernel may add the reset-on-fork flag to the policy it reports; it is masked out
            // so that the plain policy can be compared.
            policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
            errno = 0;
            nice = getpriority(PRIO_PROCESS, tid);
            // Counted last, so a sample count above 0 means that policy and nice have both been
            // filled in.
            ++samples;
            Sleep(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(Workers, LowestPriorityRunsTheWorkerIdle) {
    TSchedProbe low;
    // Set before Start, so the priority must be remembered and applied when the thread begins.
    low.SetPriority(tpLowest);
    low.Start();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return low.samples > 0; }, 30000));
    EXPECT_EQ(low.policy, SCHED_IDLE);
    EXPECT_EQ(low.nice, 19);

    TSchedProbe normal;
    normal.Start();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return normal.samples > 0; }, 30000));
    EXPECT_EQ(normal.policy, SCHED_OTHER);
    EXPECT_EQ(normal.Priority(), tpNormal);
    // A running worker is lowered at once.
    normal.SetPriority(tpLowest);
    const int seen = normal.samples;
    // Two more samples are needed. The first may have read the policy just before SetPriority and
    // been counted after it; the second began its reading later. With seen at 5, the wait ends at
    // 7.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return normal.samples > seen + 1; }, 30000));
    EXPECT_EQ(normal.policy, SCHED_IDLE);
}

// A worker whose synchronised call drives a progress label and pumps after each step.
class TProgressWorker : public TThread {
public:
    explicit TProgressWorker(std::function<void()> step) : FStep(std::move(step)) {}
    ~TProgressWorker() override {
        Terminate();
        WaitFor();
    }

protected:
    // The whole step function is one call on the GUI thread, and the worker is held until it
    // returns.
    void Execute() override { Synchronize(FStep); }

private:
    std::function<void()> FStep;
};

// Records the label's caption at each paint of the form it is drawn on.
class TPaintLog : public QObject {
public:
    TPaintLog(TForm& form, TLabel& label) : FLabel(label) { form.installEventFilter(this); }
    std::vector<std::string> painted;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The filter sees the event before the form does, so this is the caption about to be
        // painted. Returning false lets the paint go ahead.
        if (e->type() == QEvent::Paint) painted.push_back(FLabel.Caption());
        return false;
    }

private:
    TLabel& FLabel;
};

TEST_F(Workers, ASynchronisedCallRepaintsItsProgressWhileTheGuiThreadPumps) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 60);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(10, 10, 150, 20);
    label->SetCaption("0");
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Created after the form is exposed, so the first paints with "0" are mostly past, and
    // destroyed before the form and label it refers to.
    TPaintLog log(form, *label);
    TProgressWorker w([&] {
        for (const char* step : {"1", "2", "3"}) {
            label->SetCaption(step);
            // A new caption only asks for a repaint; this pump carries it out before the next
            // caption replaces it. If the call returned at once as a nested one, "1" and "2" would
            // never reach the screen.
            app->ProcessMessages();
        }
    });
    w.Start();
    // The GUI thread is inside a pump of its own when the call arrives (a long pass).
    while (!w.Finished()) {
        app->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    w.WaitFor();
    auto saw = [&](const std::string& s) {
        return std::find(log.painted.begin(), log.painted.end(), s) != log.painted.end();
    };
    EXPECT_TRUE(saw("1"));
    EXPECT_TRUE(saw("2"));
    EXPECT_TRUE(saw("3"));
}

TEST_F(Workers, APumpUntilLoopInsideASynchronisedCallSleeps) {
    bool fired = false, reached = false, timedOut = true;
    double cpuMs = 0;
    long wallMs = 0;
    TProgressWorker w([&] {
        // The flag turns true only through an event, so the loop below must keep dispatching while
        // it waits.
        QTimer::singleShot(200, [&] { fired = true; });
        const double cpu = ThreadCpuMs();
        const auto start = Clock::now();
        reached = ProcessMessagesUntil([&] { return fired; });
        wallMs = ElapsedMs(start);
        cpuMs = ThreadCpuMs() - cpu;
        // The condition never holds, so the 50 ms limit has to end the loop, and the function
        // reports false for it.
        timedOut = !ProcessMessagesUntil([] { return false; }, 50);
    });
    w.Start();
    while (!w.Finished()) {
        app->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    w.WaitFor();
    EXPECT_TRUE(reached);
    EXPECT_GE(wallMs, 150);
    // For a wait of 200 ms this allows less than 60 ms of processor time; a loop polling without
    // sleep would use nearly all of it.
    EXPECT_LT(cpuMs, wallMs * 0.3) << "the loop spun";
    EXPECT_TRUE(timedOut);
}

}  // namespace
