#pragma once
// One application object per test, with the manual clock where a test asks for it.
#include <QTest>
#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"

class VclTest : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<TApplication>(); }
    void TearDown() override { app.reset(); }
    TManualTimeSource& ManualClock() {
        auto clock = std::make_unique<TManualTimeSource>(1000);
        TManualTimeSource* raw = clock.get();
        app->SetTimeSource(std::move(clock));
        return *raw;
    }
    std::unique_ptr<TApplication> app;
};

// A control owned by the form and placed on parent.
template <class T>
T* AddControl(TForm& form, TWinControl& parent, const TRect& bounds) {
    auto* c = new T(&form);
    c->SetParent(&parent);
    c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    return c;
}

template <class T>
T* AddControl(TForm& form, const TRect& bounds) {
    return AddControl<T>(form, form, bounds);
}

// Shows the form and waits until it is on the screen.
inline bool ShowAndExpose(TForm& form) {
    form.Show();
    return QTest::qWaitForWindowExposed(&form);
}

// The colour the control shows at a point, as rendered now.
inline TColor ShownAt(QWidget* w, int x, int y) { return QColorToColor(w->grab().toImage().pixelColor(x, y)); }
