// The publishing window: the two passes run once it shows, their progress, and the stop button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <set>
#include <string>

#include "app/TovPublish.h"
#include "base/core/Messages.h"
#include "controls/qt/MacCustom.h"
#include "platform/vcl/Forms.h"

namespace {

// Stands in for the builder behind the window: it records the passes and returns the results the
// test has set. Stops and failures are counted apart, because the window reports them through
// different hooks.
struct TPasses {
    std::vector<std::string> calls;
    bool resizeOk = true, buildOk = true;
    int stops = 0, failures = 0;
    // The hooks keep references to this object and to the form, so they may run only while both
    // exist.
    void Attach(TTovPublish& form) {
        form.RunResizePass = [this, &form] {
            // The caption is recorded at the moment of the call, which proves that the message is
            // set before the pass starts, not after.
            calls.push_back("resize:" + form.LBMsg->Caption());
            return resizeOk;
        };
        form.RunBuildPass = [this, &form] {
            calls.push_back("build:" + form.LBMsg->Caption());
            return buildOk;
        };
        form.RequestStop = [this] { ++stops; };
        form.ReportFailure = [this] { ++failures; };
        form.ProcessMessages = [] { QApplication::processEvents(); };
    }
};

TEST(TovPublish, RunsResizeThenBuildOnceShownAndCloses) {
    TApplication app;  // the window's timer
    // A failed resize ends the run before the build. A failed build has both calls behind it.
    // Either way the failure is reported once.
    const struct {
        bool resizeOk, buildOk;
        std::vector<std::string> calls;
        bool failed;
    } rows[] = {
        {true, true, {"resize:" + GetMessageText(36), "build:" + GetMessageText(37)}, false},
        {false, true, {"resize:" + GetMessageText(36)}, true},
        {true, false, {"resize:" + GetMessageText(36), "build:" + GetMessageText(37)}, true},
    };
    for (const auto& r : rows) {
        TTovPublish form(nullptr);
        TPasses passes;
        passes.resizeOk = r.resizeOk;
        passes.buildOk = r.buildOk;
        passes.Attach(form);
        // Start only prepares the window: message, timer and place. The passes wait for the
        // timer's 300 ms, which run out inside ShowModal.
        form.Start(1, nullptr);
        EXPECT_EQ(form.LBMsg->Caption(), GetMessageText(36));
        EXPECT_TRUE(form.InitTimer->Enabled());
        EXPECT_EQ(form.InitTimer->Interval(), 300);
        // Returns without any click, since the window closes itself after the last pass, whether
        // it went well or not.
        form.ShowModal();
        EXPECT_EQ(passes.calls, r.calls);
        EXPECT_EQ(form.Failed, r.failed);
        EXPECT_EQ(passes.failures, r.failed ? 1 : 0);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.InitTimer->Enabled());
    }
}

TEST(TovPublish, BuildOnlyModeSkipsTheResizePass) {
    TApplication app;  // the window's timer
    TTovPublish form(nullptr);
    TPasses passes;
    passes.Attach(form);
    // Mode 2 goes straight to the build, so its message is the first one a pass sees.
    form.Start(2, nullptr);
    form.ShowModal();
    EXPECT_EQ(passes.calls, (std::vector<std::string>{"build:" + GetMessageText(37)}));
    EXPECT_FALSE(form.Failed);
}

TEST(TovPublish, StopDuringThePassAsksTheBuilderAndClosesAtOnce) {
    TApplication app;  // the window's timer
    TTovPublish form(nullptr);
    TPasses passes;
    passes.Attach(form);
    bool closedDuringPass = false;
    // Replaces the hook Attach has set. It runs from the window's timer inside ShowModal, so the
    // click arrives in the middle of a pass.
    form.RunResizePass = [&] {
        // The user presses the stop button while pictures are resized.
        QWidget* stop = form.BtPubStop->Widget();
        QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
        QApplication::processEvents();
        // The window must be gone while the pass is still on the stack, not only after it returns.
        closedDuringPass = !form.isVisible();
        // A stopped pass reports false, and Failed then tells the caller that no movie was made.
        return false;
    };
    form.Start(1, nullptr);
    form.ShowModal();
    EXPECT_EQ(passes.stops, 1);
    EXPECT_TRUE(closedDuringPass);
    EXPECT_TRUE(form.Failed);
}

TEST(TovPublish, ClosedBeforeThePassesBeginItRunsNoneAndTheMovieIsNotMade) {
    TApplication app;  // the window's timer
    const struct {
        const char* name;
        bool stopButton;
    } rows[] = {{"stop button", true}, {"close box", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TTovPublish form(nullptr);
        TPasses passes;
        passes.Attach(form);
        // A movie made before.
        form.Start(1, nullptr);
        form.ShowModal();
        // The first run has to leave Failed false. Only then does the second show that closing
        // early sets it, although no pass ran.
        ASSERT_FALSE(form.Failed);
        passes.calls.clear();
        // The window closes as soon as it shows, before its timer.
        form.Start(1, nullptr);
        // A shot of 0 ms fires in the first turn of the modal loop, well before the window's 300
        // ms timer.
        QTimer::singleShot(0, &form, [&] {
            if (!r.stopButton) {
                form.close();
                return;
            }
            QWidget* stop = form.BtPubStop->Widget();
            QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
        });
        form.ShowModal();
        EXPECT_TRUE(form.Failed);
        EXPECT_FALSE(form.InitTimer->Enabled());
        // Its timer would have run the passes behind the closed window.
        QElapsedTimer waited;
        waited.start();
        // Waits three intervals, 900 ms at 300 each, with events running. A timer left on would
        // start the passes in that time.
        while (waited.elapsed() < 3 * form.InitTimer->Interval())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(passes.calls.empty());
        // Only the stop button asks the builder to stop; the close box does not. Neither counts as
        // a reported failure.
        EXPECT_EQ(passes.stops, r.stopButton ? 1 : 0);
        EXPECT_EQ(passes.failures, 0);
    }
}

// Both progress calls drive the same bar. It shows while items remain, hides when the count
// reaches the total, and comes back with the new maximum when another count begins.
TEST(TovPublish, ProgressBarShowsFromTheFirstAndHidesAtTheLast) {
    TTovPublish form(nullptr);
    form.Show();
    form.ShowResizeProgress(1, 3);
    EXPECT_TRUE(form.PicProg1->Visible());
    EXPECT_EQ(form.PicProg1->PMax(), 3);
    EXPECT_EQ(form.PicProg1->Position(), 1);
    form.ShowResizeProgress(2, 3);
    EXPECT_TRUE(form.PicProg1->Visible());
    EXPECT_EQ(form.PicProg1->Position(), 2);
    form.ShowSaveProgress(3, 3);
    EXPECT_FALSE(form.PicProg1->Visible());
    form.ShowSaveProgress(1, 5);
    EXPECT_TRUE(form.PicProg1->Visible());
    EXPECT_EQ(form.PicProg1->PMax(), 5);
}

TEST(TovPublish, EachStageShowsWhatIsDoneWithItsCount) {
    TTovPublish form(nullptr);
    form.Start(1, nullptr);
    // Stops the timer that Start has set, so no pass begins and changes the captions under test.
    form.InitTimer->SetEnabled(false);
    EXPECT_EQ(form.LBCount->Caption(), "");
    // Embedding matters for the build's pictures only. When the last of them is done the stage
    // changes to writing and the count is emptied, so 3 of 3 gives "" there. The resize pass still
    // shows "3 / 3" at its end.
    const struct {
        bool embedded;
        bool save;  // the build's pictures, else the resize pass
        int ct, total;
        TPublishStage stage;
        std::string count;
    } rows[] = {
        {false, false, 1, 3, TPublishStage::Resize, "1 / 3"},
        {false, false, 3, 3, TPublishStage::Resize, "3 / 3"},
        {true, true, 2, 3, TPublishStage::EmbedPictures, "2 / 3"},
        {false, true, 1, 3, TPublishStage::CopyPictures, "1 / 3"},
        // after the last picture the movie is written
        {true, true, 3, 3, TPublishStage::Write, ""},
        {false, true, 3, 3, TPublishStage::Write, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.ct) + (r.save ? " save" : " resize") + (r.embedded ? " embedded" : ""));
        form.PicturesEmbedded = r.embedded;
        r.save ? form.ShowSaveProgress(r.ct, r.total) : form.ShowResizeProgress(r.ct, r.total);
        EXPECT_EQ(form.LBMsg->Caption(), TTovPublish::StageText(r.stage));
        EXPECT_EQ(form.LBCount->Caption(), r.count);
    }
    EXPECT_EQ(TTovPublish::StageText(TPublishStage::Resize), GetMessageText(36));
    // every stage has a text of its own, in both languages
    const int language = UILanguage();
    for (int lang : {0, 1}) {
        SetUILanguage(lang);
        std::set<std::string> texts;
        for (auto stage :
             {TPublishStage::Resize, TPublishStage::EmbedPictures, TPublishStage::CopyPictures, TPublishStage::Write})
            texts.insert(TTovPublish::StageText(stage));
        // A set drops equal texts, so four entries mean that no two stages share one.
        EXPECT_EQ(texts.size(), 4u);
        EXPECT_FALSE(texts.count(""));
    }
    // The language is global and has to be put back for the tests after this one.
    SetUILanguage(language);
    // a new request starts with the resize message and no count
    form.Start(1, nullptr);
    form.InitTimer->SetEnabled(false);
    EXPECT_EQ(form.LBMsg->Caption(), GetMessageText(36));
    EXPECT_EQ(form.LBCount->Caption(), "");
}

TEST(TovPublish, StartPlacesTheWindowBelowTheTopOfTheMainWindowCentred) {
    // Only the bounds of the main window matter, so a second publishing window can take its part.
    TTovPublish main(nullptr);
    main.SetBounds(100, 50, 800, 600);
    TTovPublish form(nullptr);
    form.Start(1, &main);
    form.InitTimer->SetEnabled(false);
    // Half of the width left over goes on each side: a window 300 wide would stand at 100 + 250 =
    // 350. The top is a fixed 120 below the main window's.
    EXPECT_EQ(form.Left(), 100 + (800 - form.Width()) / 2);
    EXPECT_EQ(form.Top(), 50 + 120);
    EXPECT_EQ(form.Caption(), UILanguage() == 0 ? "フラッシュ作成中" : "Creating flash movie");
}

}  // namespace
