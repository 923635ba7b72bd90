// Components, controls and forms: ownership, alignment, mouse, key and wheel hooks, dialog keys.
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "platform/vcl/StdCtrls.h"
#include "VclFixture.h"

namespace {

// A custom-painted control that records its hooks.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Hooks append one line per call, so a test can compare the order of events as well as their
    // values.
    std::vector<std::string> log;
    // When set, KeyDown zeroes the key, which marks it as used up.
    bool consumeKeys = false;
    // The answer of DoMouseWheel; false leaves the wheel to the parent.
    bool handleWheel = true;

protected:
    void Paint() override {
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(Rect(0, 0, Width(), Height()));
        // A blue 2x2 square off the corner on a red ground lets a test see both the position and
        // the extent of what was painted.
        Canvas().Brush().SetColor(clBlue);
        Canvas().FillRect(Rect(2, 2, 4, 4));
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        // Buttons are logged as numbers, 0 for left and 1 for right in the expectations below.
        log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y) +
                      (s.Contains(ssDouble) ? " dbl" : "") + (s.Contains(ssShift) ? " shift" : ""));
    }
    void MouseUp(TMouseButton b, TShiftState, int x, int y) override {
        log.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y) +
                      (MouseCapture() ? " captured" : ""));
    }
    void MouseMove(TShiftState s, int x, int y) override {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y) + (s.Contains(ssLeft) ? " left" : ""));
    }
    void Click() override { log.push_back("click"); }
    void DblClick() override { log.push_back("dblclick"); }
    void KeyDown(std::uint16_t& key, TShiftState s) override {
        log.push_back("keydown " + std::to_string(key) + (s.Contains(ssCtrl) ? " ctrl" : ""));
        if (consumeKeys) key = 0;
    }
    // The cast keeps one byte, which is enough for the plain letters the tests type.
    void KeyPress(char32_t& c) override { log.push_back(std::string("press ") + static_cast<char>(c)); }
    void KeyUp(std::uint16_t& key, TShiftState) override { log.push_back("keyup " + std::to_string(key)); }
    bool DoMouseWheel(TShiftState, int delta, TPoint pos) override {
        log.push_back("wheel " + std::to_string(delta));
        return handleWheel;
    }
};

using Components = VclTest;

TEST_F(Components, OwnedInCreationOrderAndFoundByName) {
    auto* owner = new TForm(nullptr);
    auto* a = new TButton(owner);
    a->SetName("BtOk");
    auto* b = new TEdit(owner);
    b->SetName("EdName");
    // The owner is given to the constructor alone and no parent is set, so this counts ownership
    // and not the child controls.
    ASSERT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(0), a);
    EXPECT_EQ(owner->Components(1), b);
    // Names are found whatever their case: "edname" finds "EdName".
    EXPECT_EQ(owner->FindComponent("edname"), b);
    EXPECT_EQ(owner->FindComponent("none"), nullptr);
    EXPECT_EQ(a->Widget()->objectName(), QString("BtOk"));
    // Uniqueness ignores case too, so "btok" clashes with "BtOk" under the same owner.
    EXPECT_THROW(b->SetName("btok"), EComponentError);
    // A component deleted on its own must leave the owner's list, or the owner would delete it a
    // second time below.
    delete b;
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner;  // frees the button too
}

TEST_F(Components, ParentListAndAlignment) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    // The probe gets its size before the parent and the alignment, since docking keeps the height
    // of top and bottom controls and the width of left and right ones.
    auto make = [&](TAlign a, int w, int h) {
        auto* c = new TProbe(&form);
        c->SetBounds(0, 0, w, h);
        c->SetParent(&form);
        c->SetAlign(a);
        return c;
    };
    TProbe* top = make(alTop, 10, 20);
    TProbe* left = make(alLeft, 30, 10);
    TProbe* client = make(alClient, 5, 5);
    // Created last, yet it must dock before the left and client controls, as the order of
    // alignments counts and not that of creation.
    TProbe* bottom = make(alBottom, 10, 15);
    EXPECT_EQ(form.ControlCount(), 4);
    EXPECT_EQ(form.Controls(1), left);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 200, 20));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 85, 200, 100));
    // Of 200 x 100, top takes rows 0 to 19 and bottom 85 to 99, so left gets 20 to 85 and client
    // starts at x = 30.
    EXPECT_EQ(left->BoundsRect(), Rect(0, 20, 30, 85));
    EXPECT_EQ(client->BoundsRect(), Rect(30, 20, 200, 85));
    form.SetBounds(0, 0, 300, 150);
    // Docking runs again on the new size: the bottom control now starts at 150 - 15 = 135.
    EXPECT_EQ(client->BoundsRect(), Rect(30, 20, 300, 135));
    bottom->SetVisible(false);
    // A hidden control takes no room, so the client area reaches down to 150.
    EXPECT_EQ(client->BoundsRect(), Rect(30, 20, 300, 150));
}

TEST_F(Components, AnchorsFollowTheParent) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* right = new TProbe(&form);
    right->SetParent(&form);
    // The bounds are set while the form has its first size; the later change is measured from
    // there.
    right->SetBounds(150, 10, 40, 20);
    right->SetAnchors({akRight, akTop});
    auto* both = new TProbe(&form);
    both->SetParent(&form);
    both->SetBounds(10, 10, 100, 50);
    both->SetAnchors({akLeft, akTop, akRight, akBottom});
    // The client area grows by 50 and 30. The first probe only moves, from x = 150 to 200, while
    // the second stretches from 100 x 50 to 150 x 80.
    form.SetBounds(0, 0, 250, 130);
    EXPECT_EQ(right->BoundsRect(), Rect(200, 10, 240, 30));
    EXPECT_EQ(both->BoundsRect(), Rect(10, 10, 160, 90));
}

// Sizes and shows a form and waits until it is on screen, so that events sent afterwards meet a
// visible window. It holds only a reference, so the form must outlive it.
struct Shown {
    explicit Shown(TForm& f) : form(f) {
        form.SetBounds(0, 0, 120, 80);
        form.Show();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    TForm& form;
};

using Hooks = VclTest;

TEST_F(Hooks, MouseDownMoveUpClickAndDoubleClick) {
    TForm form(nullptr);
    auto* p = new TProbe(&form);
    p->SetParent(&form);
    p->SetBounds(10, 10, 50, 40);
    Shown s(form);
    QTest::mousePress(p, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    QTest::mouseMove(p, QPoint(7, 8));
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    // The right button gives down and up but no click; the expected list goes straight on to the
    // double click.
    QTest::mouseClick(p, Qt::RightButton, Qt::NoModifier, QPoint(1, 2));
    QTest::mouseDClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    std::vector<std::string> expect = {"down 0 5,6 shift", "move 7,8 left", "up 0 7,8",       "click",
                                       "down 1 1,2",       "up 1 1,2",      "down 0 3,3 dbl", "dblclick"};
    std::vector<std::string> got;
    // Drops stray moves, whose number depends on the platform, and keeps the one the test makes
    // itself.
    for (const std::string& l : p->log)
        if (l.rfind("move", 0) != 0 || l == "move 7,8 left") got.push_back(l);
    // QTest's double click sends press and release first; keep what matters in order.
    std::vector<std::string> tail(got.end() - 2, got.end());
    // The first six entries are compared exactly, the double click only by the last two, so what
    // QTest sends in between does not matter.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 6),
              std::vector<std::string>(expect.begin(), expect.begin() + 6));
    EXPECT_EQ(tail.front(), "down 0 3,3 dbl");
    EXPECT_EQ(tail.back(), "dblclick");
}

TEST_F(Hooks, ReleaseOutsideDoesNotClick) {
    TForm form(nullptr);
    auto* p = new TProbe(&form);
    p->SetParent(&form);
    p->SetBounds(0, 0, 20, 20);
    Shown s(form);
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // x = 30 is beyond the probe's width of 20, so the release reaches it from outside its bounds.
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    EXPECT_EQ(std::count(p->log.begin(), p->log.end(), "click"), 0);
}

TEST_F(Hooks, KeyDownPressUpAndConsumedKeys) {
    TForm form(nullptr);
    auto* p = new TProbe(&form);
    p->SetParent(&form);
    p->SetBounds(0, 0, 20, 20);
    Shown s(form);
    p->SetFocus();
    QTest::keyClick(p, Qt::Key_A);
    QTest::keyClick(p, Qt::Key_Left, Qt::ControlModifier);
    // The letter gives a press between down and up. Ctrl arrives as a key of its own, 17, around
    // the arrow's 37, and the arrow produces no character.
    EXPECT_EQ(p->log,
              (std::vector<std::string>{"keydown 65", "press a", "keyup 65", "keydown 17 ctrl", "keydown 37 ctrl",
                                        "keyup 37", "keyup 17"}));
    p->log.clear();
    p->consumeKeys = true;
    QTest::keyClick(p, Qt::Key_B);
    // A key zeroed in KeyDown yields no press, but its release is still reported.
    EXPECT_EQ(p->log, (std::vector<std::string>{"keydown 66", "keyup 66"}));
}

TEST_F(Hooks, KeyPressCanChangeTheCharacterOfAnEdit) {
    TForm form(nullptr);
    auto* e = new TEdit(&form);
    e->SetParent(&form);
    e->SetBounds(0, 0, 80, 20);
    // The character is passed by reference: 0 drops it, another value replaces it. Typing "abxa"
    // therefore leaves "AbA".
    e->OnKeyPress = [](TObject*, char32_t& c) {
        if (c == 'x') c = 0;
        if (c == 'a') c = 'A';
    };
    Shown s(form);
    e->SetFocus();
    QTest::keyClicks(e, "abxa");
    EXPECT_EQ(e->Text(), "AbA");
}

TEST_F(Hooks, WheelHandledOrPassedToTheParent) {
    TForm form(nullptr);
    auto* outer = new TProbe(&form);
    outer->SetParent(&form);
    outer->SetBounds(0, 0, 100, 60);
    // The form owns the inner probe, but its parent is the outer one, and the wheel must travel
    // along the parents.
    auto* inner = new TProbe(&form);
    inner->SetParent(outer);
    inner->SetBounds(10, 10, 30, 30);
    Shown s(form);
    auto wheel = [&](int delta) {
        // The wheel turn is given as an angle, 120 units for one notch, and the hook is expected
        // to receive that number unchanged.
        QWheelEvent e(QPointF(5, 5), QPointF(inner->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(inner, &e);
    };
    wheel(-120);
    EXPECT_EQ(inner->log, (std::vector<std::string>{"wheel -120"}));
    EXPECT_TRUE(outer->log.empty());
    // The inner probe now refuses the wheel, so the same event must go on to the outer one with
    // its full delta of 240.
    inner->handleWheel = false;
    wheel(240);
    EXPECT_EQ(outer->log, (std::vector<std::string>{"wheel 240"}));
}

TEST_F(Hooks, PaintToDrawsOntoAnyCanvas) {
    TForm form(nullptr);
    auto* p = new TProbe(&form);
    p->SetParent(&form);
    // The form is never shown: PaintTo has to work without a window on the screen.
    p->SetBounds(0, 0, 10, 8);
    QImage img(20, 20, QImage::Format_BGR888);
    img.fill(Qt::white);
    TCanvas c(&img);
    p->PaintTo(c, 5, 6);
    c.Release();
    // The probe covers x from 5 to 14 and y from 6 to 13. Its blue square starts at (2, 2) inside
    // it, which is (7, 8) on the image.
    EXPECT_EQ(QColorToColor(img.pixelColor(5, 6)), clRed);
    EXPECT_EQ(QColorToColor(img.pixelColor(7, 8)), clBlue);
    EXPECT_EQ(QColorToColor(img.pixelColor(14, 13)), clRed);
    EXPECT_EQ(QColorToColor(img.pixelColor(15, 13)), clWhite);
    EXPECT_EQ(QColorToColor(img.pixelColor(4, 6)), clWhite);
}

TEST_F(Hooks, FocusEnterExitAndMouseEnterLeave) {
    TForm form(nullptr);
    auto* a = new TEdit(&form);
    a->SetParent(&form);
    a->SetBounds(10, 10, 60, 20);
    auto* b = new TEdit(&form);
    b->SetParent(&form);
    b->SetBounds(10, 40, 60, 20);
    std::vector<std::string> focus, mouse;
    a->OnEnter = [&](TObject*) { focus.push_back("enter a"); };
    a->OnExit = [&](TObject*) { focus.push_back("exit a"); };
    b->OnEnter = [&](TObject*) { focus.push_back("enter b"); };
    b->OnExit = [&](TObject*) { focus.push_back("exit b"); };
    a->OnMouseEnter = [&](TObject*) { mouse.push_back("in"); };
    a->OnMouseLeave = [&](TObject*) { mouse.push_back("out"); };
    int activations = 0;
    form.OnActivate = [&](TObject*) { ++activations; };
    Shown s(form);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // At least one, since a window system may activate the window more than once while it is being
    // shown.
    EXPECT_GE(activations, 1);
    a->SetFocus();
    b->SetFocus();
    // Going back to the first edit checks that each change gives one exit followed by one enter.
    a->SetFocus();
    EXPECT_TRUE(a->Focused());
    // The first focus on showing counts as entering; leaving the window and coming back does not.
    EXPECT_EQ(focus, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter a"}));
    focus.clear();
    // This focus reason means the whole window lost or regained activation. Sent directly, the
    // events do not depend on another window being there.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason), in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(a, &out);
    QCoreApplication::sendEvent(a, &in);
    EXPECT_TRUE(focus.empty());
    mouse.clear();
    // The events are made by hand, so the result does not depend on where the real mouse pointer
    // is.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(a, &enter);
    EXPECT_TRUE(a->MouseInClient());
    QCoreApplication::sendEvent(a, &leave);
    EXPECT_FALSE(a->MouseInClient());
    EXPECT_EQ(mouse, (std::vector<std::string>{"in", "out"}));
}

using Dialogs = VclTest;

// Enter reaches the default button and Escape the cancel button when the focused control leaves them.
TEST_F(Dialogs, EnterAndEscapeReachDefaultAndCancel) {
    struct Case {
        Qt::Key key;
        TModalResult expect;
    } cases[] = {{Qt::Key_Return, mrOk}, {Qt::Key_Escape, mrCancel}};
    for (const Case& c : cases) {
        TForm form(nullptr);
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(0, 0, 80, 20);
        auto* ok = new TButton(&form);
        ok->SetParent(&form);
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        ok->SetBounds(0, 30, 60, 24);
        auto* cancel = new TButton(&form);
        cancel->SetParent(&form);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetBounds(0, 60, 60, 24);
        int clicks = 0;
        // Both buttons share one counter, so a key that set off both, or one of them twice, would
        // show as more than one click.
        ok->OnClick = cancel->OnClick = [&](TObject*) { ++clicks; };
        form.SetBounds(0, 0, 120, 100);
        // ShowModal does not return until the form is closed, so the key press is queued
        // beforehand and runs inside its event loop.
        QTimer::singleShot(0, &form, [&] {
            edit->SetFocus();
            QTest::keyClick(edit, c.key);
        });
        // Ends the dialog after three seconds if the key did nothing, so the test fails with 99
        // instead of hanging.
        QTimer::singleShot(3000, &form, [&] { form.SetModalResult(99); });
        EXPECT_EQ(form.ShowModal(), c.expect);
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(Dialogs, EscapeWithoutCancelButtonKeepsTheFormOpen) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    form.SetBounds(0, 0, 120, 100);
    QTimer::singleShot(0, &form, [&] {
        edit->SetFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        // Waits a little before closing the form in a known way. Had Escape closed it, ShowModal
        // would not have answered mrRetry.
        QTimer::singleShot(50, &form, [&] { form.SetModalResult(mrRetry); });
    });
    EXPECT_EQ(form.ShowModal(), mrRetry);
}

TEST_F(Dialogs, ClosingAModalFormAnswersCancel) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 50);
    // Queued first, as the call below blocks until the form closes.
    QTimer::singleShot(0, &form, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(Dialogs, CloseQueryCanRefuse) {
    TForm form(nullptr);
    int asked = 0;
    // The first question raises the count to 1 and is refused, the second raises it to 2 and is
    // granted.
    form.OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
    QTimer::singleShot(0, &form, [&] {
        form.Close();
        form.Close();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // Two questions show that the first Close was refused and left the form open for the second.
    EXPECT_EQ(asked, 2);
}

}  // namespace
