// Forms as windows on two monitors: owners, first placement, size limits, pop-ups without
// activation, opacity and moving a window by a panel.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "../VclFixture.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

using FormWindows = VclTest;

// Uses the available area, which leaves out space reserved by panels or docks. The index must
// exist, as the list is read with at().
TRect AreaOf(int screen) {
    const QRect g = QGuiApplication::screens().at(screen)->availableGeometry();
    return Bounds(g.x(), g.y(), g.width(), g.height());
}

// The tests below read screen 1 and use coordinates on it, so this one makes a wrong display setup
// show up under its own name.
TEST_F(FormWindows, TheTestRunsOnTwoMonitors) { ASSERT_EQ(QGuiApplication::screens().size(), 2); }

TEST_F(FormWindows, OwnedFormIsTransientAndFirstCentredOnTheOwnersMonitor) {
    TForm owner(nullptr);
    owner.SetBounds(1100, 100, 400, 300);
    ASSERT_TRUE(ShowAndExpose(owner));
    auto* owned = new TForm(&owner);
    // Only the size survives the first showing; the position 0, 0 gives way to the centre of the
    // monitor that holds the owner.
    owned->SetBounds(0, 0, 300, 200);
    ASSERT_TRUE(ShowAndExpose(*owned));
    const TRect right = AreaOf(1);
    EXPECT_EQ(owned->BoundsRect(),
              Bounds(right.Left + (right.Width() - 300) / 2, right.Top + (right.Height() - 200) / 2, 300, 200));
    ASSERT_TRUE(owned->windowHandle());
    EXPECT_EQ(owned->windowHandle()->transientParent(), owner.windowHandle());
    // Shown again after being moved, it stays where it was put.
    owned->Hide();
    // Centring happens on the first showing only, so a position set later must survive hiding and
    // showing.
    owned->SetBounds(1200, 50, 300, 200);
    owned->Show();
    EXPECT_EQ(owned->Left(), 1200);
    // The owner frees it.
}

TEST_F(FormWindows, FirstPlacementByPosition) {
    struct Case {
        const char* name;
        TPosition position;
        bool owned;
        int width;
        TRect expect;  // computed below when empty
    };
    const TRect left = AreaOf(0), right = AreaOf(1);
    // The offsets assume a left area of 1024 by 768 and a right one of 1280 by 1024. Centring 200
    // by 100 on the right gives (1280 - 200) / 2 = 540 and (1024 - 100) / 2 = 462; on the left it
    // gives 412 and 334. At width 2000 the centred offset would be -360, so the left edge is held
    // at the monitor's edge instead.
    const Case cases[] = {
        {"owned, designed", poDesigned, true, 200, Bounds(right.Left + 540, right.Top + 462, 200, 100)},
        {"owned, screen centre", poScreenCenter, true, 200, Bounds(right.Left + 540, right.Top + 462, 200, 100)},
        {"owned, larger than the monitor", poDesigned, true, 2000, Bounds(right.Left, right.Top + 462, 2000, 100)},
        {"unowned, screen centre", poScreenCenter, false, 200, Bounds(left.Left + 412, left.Top + 334, 200, 100)},
    };
    for (const Case& c : cases) {
        TForm owner(nullptr);
        // The owner stands on the right monitor in every case, so the unowned form landing on the
        // left shows that it takes no notice of other forms.
        owner.SetBounds(1300, 300, 200, 200);
        ASSERT_TRUE(ShowAndExpose(owner));
        auto* form = new TForm(c.owned ? static_cast<TComponent*>(&owner) : nullptr);
        // Holds the form only when it has no owner. An owned form is freed by its owner and would
        // be deleted twice if it were held here as well.
        std::unique_ptr<TForm> unowned(c.owned ? nullptr : form);
        form->SetWidth(c.width);
        form->SetHeight(100);
        form->SetPosition(c.position);
        ASSERT_TRUE(ShowAndExpose(*form));
        EXPECT_EQ(form->BoundsRect(), c.expect) << c.name;
    }
}

// A picture view's own limit, on top of the Constraints of its class.
class TKeepsSixtyFour : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) override {
        // The base call comes first so that the limits from Constraints are in place; the lines
        // after it can only raise the minimum, never lower it.
        TCustomControl::ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
        minWidth = std::max(minWidth, 64);
        minHeight = std::max(minHeight, 64);
    }
};

TEST_F(FormWindows, SizeLimitsHoldForCodeAlignmentAndTheUser) {
    TForm form(nullptr);
    form.Constraints().SetMinWidth(640);
    form.Constraints().SetMinHeight(540);
    form.SetBounds(10, 10, 300, 200);
    EXPECT_EQ(form.Width(), 640);
    EXPECT_EQ(form.Height(), 540);
    // The window system is told the same limit, so resizing by the frame stops there too.
    EXPECT_EQ(form.minimumSize(), QSize(640, 540));
    form.SetBounds(10, 10, 800, 600);
    EXPECT_EQ(form.Width(), 800);

    auto* holder = new TPanel(&form);
    holder->SetParent(&form);
    holder->SetBounds(0, 0, 40, 40);
    auto* view = new TKeepsSixtyFour(&form);
    view->SetParent(holder);
    // The holder is 40 by 40, less than the minimum, so the limit wins over the alignment and the
    // view is larger than its parent.
    view->SetAlign(alClient);
    EXPECT_EQ(view->Width(), 64);
    EXPECT_EQ(view->Height(), 64);
    holder->SetBounds(0, 0, 100, 90);
    EXPECT_EQ(view->BoundsRect().Width(), 100 - 2);  // inside the panel's bevel
    // Takes effect at once, without a new SetBounds: the height was 90 - 2 = 88 and drops to 70.
    view->Constraints().SetMaxHeight(70);
    EXPECT_EQ(view->Height(), 70);
    int asked = 0;
    view->OnConstrainedResize = [&](TObject*, int&, int& minHeight, int&, int& maxHeight) {
        ++asked;
        // Equal minimum and maximum fix the height, so the request for 10 below ends at 66, above
        // the class's own 64.
        minHeight = maxHeight = 66;
    };
    view->SetHeight(10);
    // Only that the event was asked matters; how many times one resize asks is left open.
    EXPECT_GT(asked, 0);
    EXPECT_EQ(view->Height(), 66);
}

TEST_F(FormWindows, PopupShowsWithoutTakingActivation) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    ASSERT_TRUE(ShowAndExpose(form));
    form.activateWindow();
    // The form must really be active first, or the later check that it kept the activation would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* pop = new TCustomControl(&form);
    pop->SetPopupWindow(true);
    pop->SetParent(&form);
    pop->SetBounds(150, 320, 120, 30);  // screen coordinates
    pop->Show();
    // Gives the window system time to deliver a change of activation, if showing the pop-up had
    // caused one.
    QTest::qWait(20);
    EXPECT_TRUE(pop->isWindow());
    EXPECT_TRUE(pop->isVisible());
    EXPECT_EQ(pop->geometry(), QRect(150, 320, 120, 30));
    EXPECT_TRUE(pop->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(pop->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_EQ(pop->Parent(), &form);
    pop->Hide();
    EXPECT_FALSE(pop->isVisible());
}

TEST_F(FormWindows, OpacityFollowsAlphaBlend) {
    TForm form(nullptr);
    form.SetAlphaBlendValue(120);
    // The value alone changes nothing; it is stored until AlphaBlend is switched on.
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
    form.SetAlphaBlend(true);
    // 120 / 255 is about 0.47. The tolerance leaves room for the window system storing opacity in
    // coarser steps.
    EXPECT_NEAR(form.windowOpacity(), 120 / 255.0, 0.01);
    form.SetAlphaBlendValue(200);
    EXPECT_NEAR(form.windowOpacity(), 200 / 255.0, 0.01);
    form.SetAlphaBlend(false);
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
}

TEST_F(FormWindows, DraggingAPanelMovesItsWindow) {
    TForm form(nullptr);
    form.SetBounds(200, 150, 300, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(alClient);
    panel->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        // The move starts from inside the press event, while the button is down, and the mouse
        // moves that follow carry the window.
        if (b == mbLeft) form.StartMoving();
    };
    ASSERT_TRUE(ShowAndExpose(form));
    const QPoint start = form.pos();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // From (10, 10) to (40, 30) is a shift of (30, 20), which the window must follow exactly.
    QTest::mouseMove(panel, QPoint(40, 30));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));
    // After the release the window stays put.
    QTest::mouseMove(panel, QPoint(60, 60));
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));
}

}  // namespace
