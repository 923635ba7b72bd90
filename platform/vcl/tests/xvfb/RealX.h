#pragma once
// What the tests of real windows share: waits on the event loop, whether they run on an X server, a
// window shown and drawn there, what the screen shows of it, and its screenshot under the build tree.
// A test program built with REAL_X (cmake/TovarelTest.cmake) gets RealXMain.cpp as its main and takes
// turns with the other real-window programs for the display.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>

#include "platform/vcl/Forms.h"

namespace realx {

// Runs events until done() holds or ms have passed; whether it held. The browser views' engine runs
// its work on this thread's event loop: QTest::qWait and qWaitFor sleep 10 ms after each pass of
// events, which makes a page load about ten times slower. This runs the event loop itself and looks at
// the condition every 10 ms.
// A pass of events inside the program (a handler that pumps them) may see done() hold for a moment
// and end the loop; when it no longer holds once the loop has returned, the wait goes on.
inline bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0) return false;
        QEventLoop loop;
        QTimer poll, limit;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        poll.start(10);
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        limit.start(static_cast<int>(left));
        // -1: the application is quitting and runs no more loops.
        if (loop.exec() < 0) return done();
    }
    return true;
}

// Runs events for ms.
inline void Pause(int ms) {
    WaitUntil([] { return false; }, ms);
}

// The browser views under test: the tests run as root, on machines without a GPU. Before the
// QApplication exists.
inline void AllowBrowserAsRoot() {
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
}

// Whether the windows are on an X server; without one (offscreen) the tests that look at the screen skip.
inline bool RealDisplay() { return QGuiApplication::platformName() == "xcb"; }

// The build tree's folder of screenshots, made when missing.
inline std::string ScreenshotFolder() {
    const std::string dir = std::string(TOVAREL_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

// Shows the form and waits until the server has drawn it, then makes it the active window; whether
// it was drawn.
inline bool ShowDrawn(TForm& form) {
    form.Show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    form.activateWindow();
    return true;
}

// What the screen shows of the window after events have run for settleMs (offscreen: the window
// painted into a picture).
inline QImage ShotOf(QWidget& window, int settleMs = 0) {
    if (settleMs > 0) Pause(settleMs);
    QApplication::processEvents();
    if (!RealDisplay()) return window.grab().toImage();
    QScreen* screen = window.windowHandle() ? window.windowHandle()->screen() : QGuiApplication::primaryScreen();
    return screen->grabWindow(window.winId()).toImage();
}

// The form shown, drawn and settled for settleMs, as the screen shows it.
inline QImage ShownShot(TForm& form, int settleMs = 150) {
    EXPECT_TRUE(ShowDrawn(form)) << "the window was not drawn";
    return ShotOf(form, settleMs);
}

// Saves the shot as NAME in the screenshot folder; whether it was written.
inline bool SaveShot(const QImage& shot, const QString& name) {
    return shot.save(QString::fromStdString(ScreenshotFolder()) + "/" + name);
}

}  // namespace realx

// Skips the test where there is no X server.
#define NEED_DISPLAY()                                             \
    do {                                                           \
        if (!realx::RealDisplay()) GTEST_SKIP() << "no X display"; \
    } while (false)
