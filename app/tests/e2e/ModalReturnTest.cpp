// Back from a modal window: the main window's page buttons are drawn enabled again, the current
// page's button checked, before the mouse comes near them, and the keys typed go to the main window
// again unless another window came meanwhile; each on the bare display, where no window manager
// activates a window, and on a display with one.
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/ManagedDisplay.h"
#include "app/tests/e2e/XInput.h"
#include "controls/qt/MacCustom.h"

using namespace apptest;

namespace {

// Pixels of the top bar in the screen's picture of the window.
QImage TopBar(TRunning& run) {
    QWidget* bar = run.Find("TopPnl");
    const QImage shot = run.Shot();
    return shot.copy(QRect(bar->mapTo(&run.window(), QPoint(0, 0)), bar->size()));
}

// Share of pixels that differ by more than a little between two pictures of one size.
double ChangedShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24)
                ++changed;
        }
    return double(changed) / (a.width() * a.height());
}

// The name of a screenshot of the desk: on the managed one, the whole screen with the frames.
QString ShotName(TDesk desk, const char* name) {
    return QString::fromStdString(ScreenshotFolder() + "/" + name + (desk == TDesk::Managed ? "-managed" : "") +
                                  ".png");
}
QImage DeskShot(TDesk desk, TRunning& run) {
    if (desk == TDesk::Bare) return run.Shot();
    Pause(120);
    return ScreenShot();
}

class ModalReturn : public ::testing::TestWithParam<TDesk> {};

TEST_P(ModalReturn, ThePageButtonsLookEnabledWithTheCurrentPageCheckedAfterAModalWindowCloses) {
    NEED_DISPLAY();
    if (!DeskRunsHere(GetParam())) return;
    SetStoredLanguage(1);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    w.SetPage(1);
    TMacButton* steps[3] = {run.Find<TMacButton>("LBtPhoto"), run.Find<TMacButton>("LBtTheme"),
                            run.Find<TMacButton>("LBtPublish")};
    Pause(300);
    const QImage before = TopBar(run);

    struct {
        const char* what;
        std::function<void()> open;
    } modals[] = {{"preferences", [&] { w.OpenPreferences(true); }},
                  {"about box", [&] { w.PageHost().MenuRow("MnAbout")->Click(); }}};
    for (auto& m : modals) {
        SCOPED_TRACE(m.what);
        // The user is in the main window when the modal one opens.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The window is closed once it is up and active, as its close box does.
        bool closed = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isActiveWindow() || closed) return;
            // The main window has had its inactive look meanwhile.
            if (steps[1]->ActiveLook()) return;
            closed = true;
            modal->close();
        });
        closer.start(50);
        m.open();
        closer.stop();
        ASSERT_TRUE(closed) << "the modal window never came up";

        EXPECT_TRUE(WaitUntil(
            [&] { return steps[0]->ActiveLook() && steps[1]->ActiveLook() && steps[2]->ActiveLook(); }, 5000));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(steps[i]->Enabled()) << i;
            EXPECT_EQ(steps[i]->Checked(), i == 1) << i;
        }
        // Drawn as before the window opened.
        Pause(300);
        const QImage after = TopBar(run);
        after.save(ShotName(GetParam(), "e2e-page-buttons-after-modal"));
        EXPECT_LT(ChangedShare(before, after), 0.01) << "the page buttons are drawn otherwise than before";
    }
    before.save(ShotName(GetParam(), "e2e-page-buttons-before-modal"));
}

// Keys typed at the X server after a modal window closes: they reach the main window, unless
// another of the program's windows was shown while the modal one was up; that one keeps its turn.
TEST_P(ModalReturn, KeysGoBackToTheMainWindowUnlessAnotherWindowCameMeanwhile) {
    NEED_DISPLAY();
    if (!DeskRunsHere(GetParam())) return;
    SetStoredLanguage(1);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    TXInput x;
    ASSERT_TRUE(x.Connected());
    const struct {
        const char* what;
        bool otherWindow;
    } rows[] = {{"nothing else shown", false}, {"another window shown", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        w.SetPage(pgPhoto);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        TForm other(nullptr);
        other.SetBounds(40, 40, 200, 120);
        bool closed = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isActiveWindow() || closed) return;
            closed = true;
            if (r.otherWindow) other.Show();
            modal->close();
        });
        closer.start(50);
        w.PageHost().MenuRow("MnAbout")->Click();
        closer.stop();
        ASSERT_TRUE(closed) << "the modal window never came up";
        if (!r.otherWindow) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 5000)) << "the main window did not get the keys back";
            ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, '3'}));
            EXPECT_TRUE(WaitUntil([&] { return w.CurrentPage() == pgPublish; }, 5000))
                << "Ctrl+3 typed after the modal window did not reach the main window";
            DeskShot(GetParam(), run).save(ShotName(GetParam(), "e2e-keys-after-modal"));
        } else {
            Pause(1000);
            EXPECT_NE(QApplication::activeWindow(), &w) << "the main window took the keys from the window shown";
            DeskShot(GetParam(), run).save(ShotName(GetParam(), "e2e-keys-after-modal-other-window"));
            other.Hide();
        }
    }
}

// The preferences open the first time over the main window, centred on it, though the main window
// stands in a corner of the screen (a Japanese user's, as the other tests here are an English one's).
TEST_P(ModalReturn, ThePreferencesOpenCentredOnTheMainWindow) {
    NEED_DISPLAY();
    if (!DeskRunsHere(GetParam())) return;
    SetStoredLanguage(0);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    const QRect screen = w.screen()->availableGeometry();
    {
        w.SetBounds(screen.left(), screen.top(), w.Width(), w.Height());
        Pause(200);
        QRect shown;
        int ticks = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || !shown.isNull()) return;
            // A window manager may place the window once it is mapped: its place is read after that.
            if (++ticks < 8) return;
            shown = modal->geometry();
            ScreenShot().save(ShotName(GetParam(), "e2e-preferences-over-main-window"));
            modal->close();
        });
        closer.start(50);
        w.OpenPreferences(true);
        closer.stop();
        ASSERT_FALSE(shown.isNull()) << "the preferences never came up";
        EXPECT_TRUE(screen.contains(shown)) << "the preferences hang off the screen";
        const QPoint off = shown.center() - w.geometry().center();
        EXPECT_LE(std::abs(off.x()), 4) << off.x();
        EXPECT_LE(std::abs(off.y()), 4) << off.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, ModalReturn, ::testing::Values(TDesk::Bare, TDesk::Managed), DeskName);

}  // namespace
