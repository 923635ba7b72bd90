/*
 * Gives each view test a fresh application, toolkit and form, plus makers for controls, bitmaps
 * and JPEG files, and hand-built mouse and wheel events. The form is made last and goes first, so
 * controls placed on it live entirely within the life of the application and the toolkit. Events
 * are sent straight to a widget and handled before the helper returns, so a test can check the
 * result on its next line.
 */
#pragma once
// One application and a shown form per test, small picture files, and mouse
// steps with buttons held.
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "controls/qt/ControlToolkit.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureSave.h"
#include "pictinfo/tests/ExifFixture.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timers.h"

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<TApplication>();
        toolkit = std::make_unique<TControlToolkit>();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 800, 600);
    }
    void TearDown() override {
        form.reset();
        toolkit.reset();
        app.reset();
    }
    // From now on the application's clock moves only when the test advances it.
    TManualTimeSource* UseManualClock() {
        // The application takes over the source; the plain pointer taken before the move stays
        // usable only while the application keeps that source.
        auto source = std::make_unique<TManualTimeSource>();
        TManualTimeSource* clock = source.get();
        app->SetTimeSource(std::move(source));
        return clock;
    }
    template <class T>
    T* Add(int left, int top, int width, int height) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(left, top, width, height);
        return c;
    }
    void ShowForm() {
        form->Show();
        // A failed ASSERT leaves only this helper: the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    static std::unique_ptr<TDibBitmap> Filled(int w, int h, TColor c) {
        auto b = std::make_unique<TDibBitmap>(w, h, 24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b->SetPixelColor(x, y, uint32_t(c));
        return b;
    }
    // A w x h JPEG: red grows to the right, green downwards.
    std::string Picture(int w, int h, const std::string& name = "p.jpg") {
        TDibBitmap b(w, h, 24);
        // Red sits in the low byte and green in the next. Integer division keeps both under 255:
        // at w = 100 the last column has red 99 * 255 / 100 = 252.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, uint32_t(x * 255 / w) | uint32_t(y * 255 / h) << 8);
        std::string path = dir / name;
        EXPECT_TRUE(SaveBitmapJpeg(path, &b, 90));
        return path;
    }
    static void Press(QWidget* w, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, m);
        QCoreApplication::sendEvent(w, &e);
    }
    static void Move(QWidget* w, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier,
                     Qt::MouseButtons b = Qt::LeftButton) {
        // A move has no button of its own, only those held; pass Qt::NoButton as b for a plain
        // hover.
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, b, m);
        QCoreApplication::sendEvent(w, &e);
    }
    static void Release(QWidget* w, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // The held buttons are those after the event, so a release reports none.
        QMouseEvent e(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, m);
        QCoreApplication::sendEvent(w, &e);
    }
    static void Drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Press(w, from, m);
        // The stop half-way gives the widget two moves between press and release.
        Move(w, (from + to) / 2, m);
        Move(w, to, m);
        Release(w, to, m);
    }
    static void Wheel(QWidget* w, QPoint p, int delta) {
        QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(w, &e);
    }

    TTempDir dir;
    std::unique_ptr<TApplication> app;
    // The shared shadow painters of the skinned controls.
    std::unique_ptr<TControlToolkit> toolkit;
    std::unique_ptr<TForm> form;
};
