#pragma once
// One application, the toolkit and the skin set per test; a shown form to put controls on.
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/qt/ControlToolkit.h"
#include "controls/qt/NeoBlue.h"
#include "platform/vcl/Forms.h"

// The pointer entering and leaving a control.
inline void Enter(TControl* c) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(c->Widget(), &e);
}

inline void Leave(TControl* c) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(c->Widget(), &e);
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<TApplication>();
        toolkit = std::make_unique<TControlToolkit>();
        skins = std::make_unique<TNeoBlue>(nullptr);
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override {
        form.reset();
        skins.reset();
        toolkit.reset();
        app.reset();
    }
    template <class T>
    T* Add(int left, int top, int width, int height, TWinControl* parent = nullptr) {
        auto* c = new T(form.get());
        c->SetParent(parent ? parent : form.get());
        c->SetBounds(left, top, width, height);
        return c;
    }
    void ShowForm() {
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Paints the control now (offscreen) so that what it composed can be read.
    static void PaintNow(TControl* c) { c->Widget()->grab(); }

    std::unique_ptr<TApplication> app;
    std::unique_ptr<TControlToolkit> toolkit;
    std::unique_ptr<TNeoBlue> skins;
    std::unique_ptr<TForm> form;
};
