/*
 * SetUp builds a new form for each test, places both editors on it side by side, gives the levels
 * editor a 64 x 48 scan and waits until the window is exposed. After that Drag can send mouse
 * events straight to an editor's widget, in that widget's own coordinates.
 */
#pragma once
// A shown form holding the levels and tone-curve editors, and the left button
// dragged over them.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "../TestScans.h"
#include "pictureview/qt/MacLevel.h"
#include "pictureview/qt/MacTone.h"
#include "platform/vcl/Forms.h"

class EditorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 580, 300);
        level = new TMacLevel(form.get());
        level->SetParent(form.get());
        level->SetBounds(10, 10, TLevelKnots::kWidth, TLevelKnots::kHeight);
        tone = new TMacTone(form.get());
        tone->SetParent(form.get());
        tone->SetBounds(300, 10, 259, 260);
        picture = PatternScan(64, 48);
        level->Levels().ShowPicture(picture);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The form is the owner passed to both editors, so level and tone are not deleted here.
    void TearDown() override { form.reset(); }

    static void Drag(TControl* c, QPoint from, QPoint to) {
        QWidget* w = c->Widget();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
        // Stops halfway first, so a drag is two moves and not one jump.
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
    }

    std::unique_ptr<TForm> form;
    TMacLevel* level = nullptr;
    TMacTone* tone = nullptr;
    TBmpScan picture;
};
