// Timers on the manual clock, WM_USER messages, synchronised calls and WaitFor from worker threads.
#include <QTest>
#include <QTimer>
#include <atomic>

#include "VclFixture.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Threads.h"

namespace {

using Timers = VclTest;

// The two timers share one manual clock that starts at 1000, so each logged tick can be worked out
// by hand and no real time passes.
TEST_F(Timers, FireOnTheManualClockInTimeOrder) {
    TManualTimeSource& clock = ManualClock();
    std::vector<std::string> log;
    TTimer fast(nullptr), slow(nullptr);
    fast.SetInterval(30);
    slow.SetInterval(100);
    fast.OnTimer = [&](TObject*) { log.push_back("f" + std::to_string(GetTickCount())); };
    slow.OnTimer = [&](TObject*) { log.push_back("s" + std::to_string(GetTickCount())); };
    fast.SetInterval(40);  // restarts on the new interval
    // Switching slow off and on with no time between leaves its first event at 1000 + 100 = 1100.
    slow.SetEnabled(false);
    slow.SetEnabled(true);
    // Fast is due at 1040, 1080 and 1120, slow at 1100. Each handler reads its own due time from
    // GetTickCount, not the end time 1120, so the clock has to step from one due time to the next.
    // The event at 1120 shows that a timer due exactly at the end still fires.
    clock.Advance(120);
    EXPECT_EQ(log, (std::vector<std::string>{"f1040", "f1080", "s1100", "f1120"}));
    EXPECT_EQ(GetTickCount(), 1120u);
    fast.SetEnabled(false);
    log.clear();
    // The clock goes from 1120 to 1220. Slow is next due at 1100 + 100 = 1200, while fast would
    // have logged 1160 and 1200 had it still been running.
    clock.Advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"s1200"}));
}

TEST_F(Timers, ATimerStoppedInsideItsEventFiresOnce) {
    TManualTimeSource& clock = ManualClock();
    TTimer t(nullptr);
    t.SetInterval(10);
    int n = 0;
    t.OnTimer = [&](TObject*) {
        ++n;
        // Advance(100) spans ten due times, 1010 to 1100. Stopping here must cancel the nine that
        // remain, even though the clock is in the middle of its advance.
        t.SetEnabled(false);
    };
    clock.Advance(100);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST_F(Timers, ProcessMessagesDoesNotReenter) {
    int depth = 0, maxDepth = 0;
    QTimer::singleShot(0, [&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // The second handler is already queued at this point. Were the nested call to dispatch it,
        // depth would reach 2 and maxDepth would record that.
        app->ProcessMessages();  // nested: returns at once
        --depth;
    });
    QTimer::singleShot(0, [&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        --depth;
    });
    app->ProcessMessages();
    app->ProcessMessages();
    EXPECT_EQ(maxDepth, 1);
}

class TTarget : public TCustomControl {
public:
    explicit TTarget(TComponent* o) : TCustomControl(o) {
        // The reply is twice WParam, so a handled message can be told from an unhandled one, which
        // yields 0.
        SetMessageHandler(WM_USER + 8, [this](TMessage& m) {
            log.push_back({m.WParam, m.LParam, std::this_thread::get_id()});
            m.Result = static_cast<LRESULT>(m.WParam * 2);
        });
    }
    struct Entry {
        WPARAM w;
        LPARAM l;
        std::thread::id thread;
    };
    // There is no lock on the log. It relies on the handler running on the GUI thread, which is
    // also the thread that reads it in the tests.
    std::vector<Entry> log;
};

using Messages = VclTest;

TEST_F(Messages, PostedFromAWorkerArriveOnTheGuiThreadInOrder) {
    TTarget t(nullptr);
    // The handle is fetched before the worker starts and captured by value, so the worker never
    // touches the control itself.
    const HWND h = t.Handle();
    std::jthread worker([h] {
        for (int i = 1; i <= 3; ++i) PostMessage(h, WM_USER + 8, static_cast<WPARAM>(i), -i);
    });
    // The join comes before any pumping, so PostMessage must return without waiting for the
    // receiver. If it waited, this thread would block here and never serve it.
    worker.join();
    EXPECT_TRUE(t.log.empty());  // not before the GUI thread looks at its queue
    app->ProcessMessages();
    ASSERT_EQ(t.log.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.log[i].w, static_cast<WPARAM>(i + 1));
        EXPECT_EQ(t.log[i].l, -(i + 1));
        EXPECT_EQ(t.log[i].thread, std::this_thread::get_id());
    }
}

TEST_F(Messages, ToAWindowThatIsGone) {
    HWND h;
    {
        TTarget t(nullptr);
        h = t.Handle();
        // This message is queued while the window lives; the end of the block then destroys the
        // window with the message still pending.
        EXPECT_TRUE(PostMessage(h, WM_USER + 8, 1, 0));
    }
    EXPECT_FALSE(PostMessage(h, WM_USER + 8, 1, 0));
    // A living target would answer 1 * 2 = 2, so 0 shows that no handler ran.
    EXPECT_EQ(SendMessage(h, WM_USER + 8, 1, 0), 0);
    app->ProcessMessages();  // the posted one is dropped with its window
}

TEST_F(Messages, SendMessageRunsAtOnceOnTheGuiThread) {
    TTarget t(nullptr);
    // No ProcessMessages is needed: the handler has run and its result 21 * 2 is back when the
    // call returns.
    EXPECT_EQ(SendMessage(t.Handle(), WM_USER + 8, 21, 0), 42);
    EXPECT_EQ(t.log.size(), 1u);
    EXPECT_EQ(t.Perform(WM_USER + 9, 0, 0), 0);  // no handler
}

// A worker that synchronises a call and sends a message just before it ends.
class TWorker : public TThread {
public:
    TWorker(TTarget& t, std::vector<std::string>& log) : FTarget(t), FLog(log) {}
    // The wait belongs in this destructor. Execute uses the members declared here, and they would
    // already be gone if only a base destructor waited for the thread.
    ~TWorker() override {
        Terminate();
        WaitFor();
    }
    // This field and syncThread are plain, not atomic, so read them only after WaitFor has
    // returned.
    LRESULT sent = 0;
    std::thread::id syncThread;

protected:
    void Execute() override {
        // Synchronize holds the worker until the call has run on the GUI thread. That fixes the
        // order "sync" then "sent" and keeps the two threads from pushing into FLog at the same
        // time.
        Synchronize([this] {
            syncThread = std::this_thread::get_id();
            FLog.push_back("sync");
        });
        sent = SendMessage(FTarget.Handle(), WM_USER + 8, 5, 0);
        FLog.push_back("sent");
        ReturnValue = 7;
    }

private:
    TTarget& FTarget;
    std::vector<std::string>& FLog;
};

using Threads = VclTest;

TEST_F(Threads, WaitForServesSynchronisedCallsAndSentMessages) {
    TTarget target(nullptr);
    std::vector<std::string> log;
    // Declared after target and log, so it is destroyed first and its destructor waits for the
    // thread while both still exist.
    TWorker w(target, log);
    int terminated = 0;
    std::thread::id terminateThread;
    w.OnTerminate = [&](TObject*) {
        ++terminated;
        terminateThread = std::this_thread::get_id();
    };
    w.Start();
    EXPECT_EQ(w.WaitFor(), 7);  // would deadlock if it only joined
    EXPECT_EQ(log, (std::vector<std::string>{"sync", "sent"}));
    EXPECT_EQ(w.syncThread, std::this_thread::get_id());
    EXPECT_EQ(w.sent, 10);
    ASSERT_EQ(target.log.size(), 1u);
    EXPECT_EQ(target.log[0].thread, std::this_thread::get_id());
    // OnTerminate has run once, on the GUI thread, by the time WaitFor returns, with no separate
    // pump.
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(terminateThread, std::this_thread::get_id());
    EXPECT_TRUE(w.Finished());
}

class TLooper : public TThread {
public:
    ~TLooper() override {
        Terminate();
        WaitFor();
    }
    std::atomic<int> rounds{0};

protected:
    void Execute() override {
        // Stopping is cooperative: Terminate does not interrupt the round under way, and the loop
        // sees the request at its next check.
        while (!Terminated()) {
            ++rounds;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(Threads, TerminateEndsALoopingWorker) {
    TLooper t;
    t.Start();
    while (t.rounds < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    t.Terminate();
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
}

class TThrower : public TThread {
public:
    ~TThrower() override { WaitFor(); }
    bool caught = false;

protected:
    void Execute() override {
        try {
            // The lambda throws on the GUI thread, and Synchronize raises the exception again here
            // in the worker, where it can be caught.
            Synchronize([] { throw ETovarelError("gui side failed"); });
        } catch (const ETovarelError&) {
            caught = true;
        }
    }
};

TEST_F(Threads, AnExceptionOfASynchronisedCallReachesTheWorker) {
    TThrower t;
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(t.caught);
}

class TSelfFreeing : public TThread {
public:
    // The flag lives outside the object because the object cannot be asked anything once it has
    // deleted itself.
    explicit TSelfFreeing(std::atomic<bool>& gone) : FGone(gone) { FreeOnTerminate = true; }
    ~TSelfFreeing() override { FGone = true; }

protected:
    void Execute() override {}

private:
    std::atomic<bool>& FGone;
};

TEST_F(Threads, FreeOnTerminateDeletesOnTheGuiThread) {
    std::atomic<bool> gone{false};
    (new TSelfFreeing(gone))->Start();
    // No pointer to the thread is kept, since it may be deleted during any pass. The loop gives up
    // after 400 rounds of 2 ms, about 0.8 s.
    for (int i = 0; i < 400 && !gone; ++i) {
        app->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(gone);
}

TEST_F(Threads, SynchronisedCallsRunFromTheEventLoopToo) {
    std::atomic<bool> ran{false};
    // The jthread is declared after ran, so it is joined before the flag it writes goes out of
    // scope.
    std::jthread worker([&] { MainThreadQueue().Call([&] { ran = true; }); });
    for (int i = 0; i < 200 && !ran; ++i) QTest::qWait(5);
    EXPECT_TRUE(ran);
}

using Bitmaps = VclTest;

TEST_F(Bitmaps, CanvasDrawsIntoTheScanLines) {
    TBitmap b(10, 4, 24);
    b.Canvas().Brush().SetColor(RGB(10, 20, 30));
    b.Canvas().FillRect(Rect(1, 1, 3, 2));
    // The fill covers x 1 and 2 of row 1, as right and bottom edges are exclusive. At 3 bytes a
    // pixel, x 1 starts at byte 3, and byte 9 is the first byte of x 3, still white.
    const uint8_t* row = b.ScanLine(1);
    EXPECT_EQ(row[3], 30);  // blue, green, red
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    EXPECT_EQ(row[9], 255);
    // Writing the row directly shows in what the canvas reads.
    b.ScanLine(2)[0] = 0;
    b.ScanLine(2)[1] = 0;
    b.ScanLine(2)[2] = 255;
    EXPECT_EQ(b.Canvas().Pixel(0, 2), clRed);
}

TEST_F(Bitmaps, CanvasFollowsANewSize) {
    TBitmap b(4, 4, 24);
    // Using the canvas before the resize matters: it is then already tied to the 4 by 4 picture
    // and has to move to the new one.
    b.Canvas().Pixel(0, 0);
    b.SetSize(30, 20);
    b.Canvas().Brush().SetColor(clBlue);
    b.Canvas().FillRect(Rect(25, 15, 30, 20));
    EXPECT_EQ(b.PixelColor(29, 19), static_cast<uint32_t>(clBlue));
    // x 24 lies just left of the filled area, in the part that SetSize added, which must come up
    // white.
    EXPECT_EQ(b.PixelColor(24, 19), static_cast<uint32_t>(clWhite));
}

TEST_F(Bitmaps, PaletteDepthsPaintAndDraw) {
    for (int bits : {1, 4, 8, 16, 32}) {
        TBitmap b(8, 3, bits);
        b.Canvas().Brush().SetColor(clBlack);
        b.Canvas().FillRect(Rect(0, 0, 2, 1));
        b.Dormant();
        EXPECT_EQ(b.PixelColor(1, 0), static_cast<uint32_t>(clBlack)) << bits;
        EXPECT_EQ(b.PixelColor(2, 0), static_cast<uint32_t>(clWhite)) << bits;
        TBitmap target(16, 6, 24);
        // Both directions double. Source pixel 1 lands on x 2 and 3 and source pixel 2 starts at x
        // 4, so (3, 1) and (4, 1) sit on either side of the edge.
        target.Canvas().StretchDraw(Rect(0, 0, 16, 6), &b);
        EXPECT_EQ(target.PixelColor(3, 1), static_cast<uint32_t>(clBlack)) << bits;
        EXPECT_EQ(target.PixelColor(4, 1), static_cast<uint32_t>(clWhite)) << bits;
    }
}

TEST_F(Bitmaps, AssignIsADeepCopy) {
    TBitmap a(3, 3, 24), b;
    b.Assign(a);
    // A new bitmap is white, so a's byte stays 255 unless the two share their pixels.
    b.ScanLine(0)[0] = 0;
    EXPECT_EQ(a.ScanLine(0)[0], 255);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
}

}  // namespace
