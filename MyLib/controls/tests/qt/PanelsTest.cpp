/*
 * Checks how panels, icons and labels share backgrounds and react to the pointer, skins and
 * states. A panel hands its children the address of its bitmap variable together with an offset,
 * and the children read their background through it when they paint. Many tests therefore compare
 * addresses first and then single pixels of the composed bitmaps, painting offscreen through
 * PaintNow. The expected pixels are worked out from the blending, so a change of rounding shows up
 * here.
 */
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacShape.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/NeoGradPanel.h"
#include "controls/qt/ShadowLabel.h"

namespace {

using Panels = ControlsTest;

// Returns a new bitmap that the caller has to delete; the tests put it in a unique_ptr.
TBitmap* Solid(int w, int h, TColor c) {
    auto* b = new TBitmap(w, h, 24);
    b->Canvas().Brush().SetColor(c);
    b->Canvas().FillRect(TRect{0, 0, w, h});
    b->Dormant();
    return b;
}

}  // namespace

TEST_F(Panels, OwnBackgroundIsHandedToTheChildren) {
    auto* panel = Add<TMyPanel>(20, 30, 200, 120);
    auto* button = Add<TMacButton>(10, 10, 90, 21, panel);
    auto* icon = Add<TMacIcon>(50, 60, 32, 32, panel);
    // Turned on after the children were added, so the panel has to reach controls that are already
    // there.
    panel->SetUseMyOwnScan(true);
    ASSERT_TRUE(panel->OwnScan().Bitmap);
    EXPECT_EQ(panel->Offset().X, -20);
    // The address of the variable is shared and not the bitmap, so a bitmap made anew is found
    // without telling the children.
    EXPECT_EQ(button->SharedBackground(), &panel->OwnScan().Bitmap);
    EXPECT_EQ(button->BackgroundOffset().X, -20);
    // Icons get the panel's origin plus their own place.
    EXPECT_EQ(icon->Background(), &panel->OwnScan().Bitmap);
    EXPECT_EQ(icon->BackgroundOffset().X, 50);
    EXPECT_EQ(icon->BackgroundOffset().Y, 60);
    // The button reads the panel's background under itself: a white corner of its skin shows it.
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    PaintNow(button);
    const TDibBitmap* own = panel->OwnScan().Bitmap;
    // The button stands at 10, 10 in the panel, so its own corner pixel is the panel's pixel 10,
    // 10.
    EXPECT_EQ(button->Mask().Target()->PixelColor(0, 0), own->PixelColor(10, 10));
}

TEST_F(Panels, FrameShadowOfTheOwnBackground) {
    auto* panel = Add<TMyPanel>(0, 0, 100, 100);
    panel->SetUseMyOwnScan(true);
    const TDibBitmap* own = panel->OwnScan().Bitmap;
    EXPECT_EQ(own->PixelColor(0, 0), static_cast<uint32_t>(RGB(126, 126, 126)));
    // The shadow darkens the edge only; the middle stays white.
    EXPECT_EQ(own->PixelColor(50, 50), 0xFFFFFFu);
    panel->SetColor(RGB(200, 220, 240));
    // A new colour redraws the background. The bitmap is asked for again because the pointer taken
    // above may belong to the earlier one.
    EXPECT_EQ(panel->OwnScan().Bitmap->PixelColor(50, 50), static_cast<uint32_t>(RGB(200, 220, 240)));
}

TEST_F(Panels, AParentBackgroundIsPassedOn) {
    std::unique_ptr<TBitmap> bg(Solid(400, 300, RGB(1, 2, 3)));
    TDibBitmap* slot = bg.get();
    auto* outer = Add<TMyPanel>(10, 10, 300, 200);
    auto* inner = Add<TMyPanel>(5, 5, 100, 100, outer);
    auto* label = Add<TShadowLabel>(0, 0, 50, 20, inner);
    auto* check = Add<TMacCheck>(20, 20, 80, 18, inner);
    // Two levels below the panel that gets the background, so it has to travel from outer through
    // inner to this control.
    outer->SetParentBackground(&slot);
    EXPECT_EQ(inner->ParentBackground(), &slot);
    EXPECT_EQ(check->SharedBackground(), &slot);
    // A later bitmap in the same variable is what they read.
    std::unique_ptr<TBitmap> next(Solid(400, 300, RGB(9, 8, 7)));
    // Only the variable changes; no setter is called again.
    slot = next.get();
    EXPECT_EQ(Deref(check->SharedBackground()), next.get());
    (void)label;
}

TEST_F(Panels, QuickPanelSharesItsBaseParentRelative) {
    auto* quick = Add<TQuickPanel>(40, 40, 200, 150);
    auto* button = Add<TMacButton>(30, 20, 90, 21, quick);
    auto* icon = Add<TMacIcon>(60, 70, 32, 32, quick);
    quick->SetOwnShadowOn(true);
    EXPECT_EQ(button->SharedBackground(), &quick->Base().Bitmap);
    EXPECT_TRUE(button->ParentRelative());
    // With a quick panel the origin is the button's place inside the panel, 30, and the quick
    // panel's own 40 plays no part.
    EXPECT_EQ(button->BackgroundOrigin().X, 30);
    EXPECT_EQ(icon->Background(), &quick->Base().Bitmap);
    EXPECT_EQ(icon->BackgroundOffset().X, 60);
    EXPECT_EQ(icon->BackgroundOffset().Y, 70);
    // The base holds the frame shadow over the panel's grey: 126 * 128 / 255.
    EXPECT_EQ(quick->Base().Bitmap->PixelColor(0, 0), static_cast<uint32_t>(RGB(63, 63, 63)));
}

TEST_F(Panels, PanelAlphaBlendsTheBackgroundOverTheBase) {
    std::unique_ptr<TBitmap> bg(Solid(100, 100, RGB(200, 200, 200)));
    TDibBitmap* slot = bg.get();
    auto* panel = Add<TMyPanel>(0, 0, 100, 100);
    auto* basis = Add<TMacBasis>(10, 10, 20, 20, panel);
    basis->SetColor(RGB(100, 100, 100));
    basis->SetBackground(&slot, TPoint{10, 10});
    // Result = base + (background - base) * alpha / 255. With 128 that is 100 + 100 * 128 / 255 =
    // 150; 255 gives the background alone and 0 the base alone.
    struct Case {
        int alpha;
        int want;
    } cases[] = {{128, 150}, {255, 200}, {0, 100}};
    for (const auto& c : cases) {
        // The blend writes into the base, so the pixel is set back for each case; otherwise the
        // second would start from 150.
        basis->Base().Bitmap->SetPixelColor(0, 0, RGB(100, 100, 100));
        basis->DrawBackground(c.alpha);
        EXPECT_EQ(basis->Base().Bitmap->PixelColor(0, 0), static_cast<uint32_t>(RGB(c.want, c.want, c.want)))
            << c.alpha;
    }
}

TEST_F(Panels, CenteringGivesANegativeLeftForAWidePanel) {
    auto* quick = Add<TQuickPanel>(0, 0, 100, 80);
    auto* panel = Add<TMyPanel>(0, 0, 151, 40, quick);
    CenterPanelInQuickPanel(quick, panel);
    // (100 - 151) / 2 is -25.5, which is cut towards zero to -25. The top is (80 - 40) / 2 = 20.
    EXPECT_EQ(panel->Left(), -25);
    EXPECT_EQ(panel->Top(), 20);
    CenterPanelInQuickPanel(panel, quick);  // wrong classes: nothing
    EXPECT_EQ(quick->Left(), 0);
}

TEST_F(Panels, MouseGoesToTheFormsHandlersWithThePanelAsSender) {
    auto* panel = Add<TMyPanel>(30, 40, 100, 100);
    // The press and the move use different coordinates: the press arrives as the panel saw it, 5,
    // 6, but the move is shifted into the form, 30 + 7 = 37 and 40 + 8 = 48.
    TObject* sender = nullptr;
    TPoint down, moved;
    form->OnMouseDown = [&](TObject* s, TMouseButton, TShiftState, int x, int y) { sender = s, down = {x, y}; };
    form->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { moved = {x, y}; };
    ShowForm();
    QTest::mousePress(panel->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(sender, panel);
    EXPECT_EQ(down.X, 5);
    EXPECT_EQ(down.Y, 6);
    QTest::mouseMove(panel->Widget(), QPoint(7, 8));
    QTest::mouseRelease(panel->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    EXPECT_EQ(moved.X, 37);
    EXPECT_EQ(moved.Y, 48);
}

TEST_F(Panels, IconStatesFollowThePointer) {
    auto* icon = Add<TMacIcon>(10, 10, 32, 32);
    ShowForm();
    Enter(icon);
    // State 1 is the look under the pointer and 4 the pressed one.
    EXPECT_EQ(icon->IconState(), 1);
    QTest::mousePress(icon->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(icon->IconState(), 4);
    Leave(icon);  // captured: no change
    EXPECT_EQ(icon->IconState(), 4);
    // The release at 50, 50 lies outside the 32 by 32 icon, so the state falls to 0 and not back
    // to 1.
    QTest::mouseRelease(icon->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(icon->IconState(), 0);
}

// A group is the icons with the same parent and the same IndexGroup. Here c differs by its index
// and d by its parent, so checking a, which comes last, clears b alone.
TEST_F(Panels, CheckIconsOfOneGroupExcludeEachOther) {
    auto* other = Add<TMyPanel>(200, 0, 100, 100);
    auto* a = Add<TMacIconCheck>(0, 0, 32, 32);
    auto* b = Add<TMacIconCheck>(40, 0, 32, 32);
    auto* c = Add<TMacIconCheck>(80, 0, 32, 32);
    auto* d = Add<TMacIconCheck>(0, 0, 32, 32, other);
    c->IndexGroup = 1;
    b->SetChecked(true);
    c->SetChecked(true);
    d->SetChecked(true);
    a->SetChecked(true);
    EXPECT_FALSE(b->Checked());
    EXPECT_TRUE(c->Checked());
    EXPECT_TRUE(d->Checked());
    EXPECT_TRUE(a->Checked());
}

TEST_F(Panels, CheckedIconLooks) {
    auto* icon = Add<TMacIconCheck>(0, 0, 32, 32);
    icon->SetChecked(true);
    // CheckedState turns the plain state into the one to draw. A checked icon gives 5 with or
    // without the pointer, and a disabled one gives 2.
    EXPECT_EQ(icon->CheckedState(0), 5);
    EXPECT_EQ(icon->CheckedState(1), 5);
    icon->SetEnabled(false);
    EXPECT_EQ(icon->CheckedState(0), 2);
    icon->SetEnabled(true);
    // From here on the greyed look means unchecked: a checked icon shows 0 even when pressed and 1
    // under the pointer, while an unchecked one shows 2.
    icon->GrayOnUnCheck = true;
    EXPECT_EQ(icon->CheckedState(4), 0);
    EXPECT_EQ(icon->CheckedState(1), 1);
    icon->SetChecked(false);
    EXPECT_EQ(icon->CheckedState(0), 2);
}

TEST_F(Panels, IconComposesItsStateOverTheBackground) {
    auto* icon = Add<TMacIcon>(0, 0, 4, 1);
    TBitmap picture(4, 1, 24);  // white but for one pixel
    // The single coloured pixel; the white ones count as transparent and let the icon's colour
    // through.
    picture.SetPixelColor(1, 0, RGB(250, 200, 100));
    icon->SetPictIcon(&picture);
    icon->SetColor(RGB(10, 20, 30));
    EXPECT_EQ(icon->Width(), 4);
    icon->SetIconState(1);
    PaintNow(icon);
    EXPECT_EQ(icon->Base().Bitmap->PixelColor(0, 0), static_cast<uint32_t>(RGB(10, 20, 30)));
    // State 1 brightens the picture: 200 and 100 grow by a fifth to 240 and 120, while 250 would
    // pass the limit and ends at 254.
    EXPECT_EQ(icon->Base().Bitmap->PixelColor(1, 0), static_cast<uint32_t>(RGB(254, 240, 120)));
    icon->SetEnabled(false);
    PaintNow(icon);
    // Grey 183, then 183 - 40 * 72 div 255.
    EXPECT_EQ(icon->Base().Bitmap->PixelColor(1, 0), static_cast<uint32_t>(RGB(172, 172, 172)));
}

TEST_F(Panels, MagnifyIsCappedAndScales) {
    auto* icon = Add<TMacIcon>(0, 0, 40, 20);
    TBitmap picture(40, 20, 24);
    icon->SetPictIcon(&picture);
    icon->SetMagnify(150);
    // The value is a percentage held at 100, so a picture is never enlarged.
    EXPECT_EQ(icon->Magnify(), 100);
    icon->SetMagnify(50);
    // Half of the picture's 40 by 20.
    EXPECT_EQ(icon->Width(), 20);
    EXPECT_EQ(icon->Height(), 10);
}

TEST_F(Panels, LockedIconKeepsItsDesignCaption) {
    auto* icon = Add<TMacIcon>(0, 0, 40, 20);
    icon->SetCaption("デザイン");
    icon->Caption_US = "Design";
    // The lock is set before the pass, so the English caption is not taken although there is one.
    icon->SetLanguage(255);
    SetFormLanguage(form.get(), 1);
    EXPECT_EQ(icon->Caption(), "デザイン");
}

TEST_F(Panels, SkinSetSkipsControlsThatKeepTheirPicture) {
    auto* kept = Add<TMacButton>(0, 0, 90, 21);
    TBitmap own(120, 30, 24);
    // A width of 120 marks this picture, so the check below can tell it from the skin's strip.
    kept->SetPicture(&own);
    // Has to be on before the skin is applied, since the pass looks at it to leave the picture
    // alone.
    kept->SetRetainBuiltInPict(true);
    kept->SetAlignBitmap(false);
    auto* plain = Add<TMacButton>(0, 40, 90, 21);
    auto* progress = Add<TMacProgress>(0, 80, 100, 12);
    skins->ApplyToForm(form.get());
    EXPECT_EQ(kept->Mask().Skin()->Width(), 120);
    // The plain button points at the skin set's own strip and has no copy of it.
    EXPECT_EQ(plain->Mask().Skin(), skins->Slots().Slot(TSkinSlots::ButtonStrip));
    PaintNow(progress);
    EXPECT_NE(progress->WorkBitmap(), nullptr);
}

TEST_F(Panels, CircleShapeIsCentred) {
    auto* shape = Add<TMacShape>(0, 0, 100, 40);
    shape->SetShape(stCircle);
    // The circle's side is the shorter one, 40, and its left edge is (100 - 40) / 2 = 30.
    EXPECT_EQ(shape->FigureRect(), (TRect{30, 0, 70, 40}));
    shape->SetShape(stRectangle);
    shape->Pen().SetWidth(0);
    EXPECT_EQ(shape->FigureRect(), (TRect{0, 0, 100, 40}));
}

// The label is painted straight onto a white bitmap, so the form need not be shown.
TEST_F(Panels, DisabledShadowLabelIsGrey) {
    auto* label = Add<TShadowLabel>(0, 0, 120, 24);
    label->SetCaption("Disabled");
    label->SetColorText(clRed);
    label->SetColorShadow(clBlue);
    label->SetEnabled(false);
    TBitmap target(120, 24, 24);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect(TRect{0, 0, 120, 24});
    label->PaintLabel(target.Canvas(), 0, 0);
    target.Dormant();
    bool red = false, blue = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t c = target.PixelColor(x, y);
            // Only the exact colours count: a trace of the text colour or the shadow colour means
            // the disabled look was not used.
            red |= c == static_cast<uint32_t>(clRed);
            blue |= c == static_cast<uint32_t>(clBlue);
        }
    EXPECT_FALSE(red);
    EXPECT_FALSE(blue);
}

TEST_F(Panels, PopUpPanelShowsAndHidesItsShadowsAlongItsSides) {
    TNeoPopGradPanel pop(nullptr);
    pop.PlaceOnScreen(100, 80, 120, 18);
    // Window 0 is the shadow on the right and window 1 the one below.
    TCustomControl* right = pop.ShadowWindow(0);
    TCustomControl* bottom = pop.ShadowWindow(1);
    EXPECT_TRUE(right->PopupWindow());
    // The shadow windows exist before the panel is shown, but stay hidden until then.
    EXPECT_FALSE(right->Visible());
    pop.Show();
    EXPECT_TRUE(right->Visible());
    EXPECT_TRUE(bottom->Visible());
    const int d = TNeoPopGradPanel::ShadowDepth;
    // The panel ends at 100 + 120 = 220 and 80 + 18 = 98. Both strips start d further along their
    // side, and the corner belongs to the right one, so they do not overlap.
    EXPECT_EQ(right->BoundsRect(), (TRect{220, 80 + d, 220 + d, 98 + d}));
    EXPECT_EQ(bottom->BoundsRect(), (TRect{100 + d, 98, 220, 98 + d}));
    pop.PlaceOnScreen(10, 20, 50, 18);  // moved while shown: the shadows follow
    // Now the right edge is 10 + 50 = 60 and the bottom 20 + 18 = 38.
    EXPECT_EQ(right->BoundsRect(), (TRect{60, 20 + d, 60 + d, 38 + d}));
    pop.Hide();
    EXPECT_FALSE(right->Visible());
    EXPECT_FALSE(bottom->Visible());
}
