/*
 * Runs the skinned buttons, check boxes, progress bars and hyperlinks as real Qt widgets on the
 * fixture's form. Controls are added, the skin is applied, the form is shown, and then mouse, key
 * or focus events drive them. Two kinds of result are checked: states computed on request, and the
 * picture composed by the last paint, for which PaintNow must run first. State numbers equal the
 * cell numbers in the skin strip, so a wrong state shows up as a wrong picture.
 */
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacCustom.h"

namespace {

using Buttons = ControlsTest;

// Reads the composed picture, after background and focus effects, rather than the skin strip.
TColor CellPixel(TMacMask& mask, int x, int y) { return static_cast<TColor>(mask.Target()->PixelColor(x, y)); }

}  // namespace

TEST_F(Buttons, StateFollowsEnabledCheckedCaptureAndFocus) {
    auto* b = Add<TMacButton>(10, 10, 90, 21);
    auto* other = Add<TMacButton>(10, 50, 90, 21);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    // Focus is parked on the second button so that the first one starts in its plain state.
    other->SetFocus();
    EXPECT_EQ(b->Width(), 90);  // the size of one cell
    EXPECT_EQ(b->PaintState(), 0);
    b->SetFocus();
    EXPECT_EQ(b->PaintState(), 3);
    // A negative level means that the cell is lightened by that amount, here 60, and 255 means it
    // is drawn as it is.
    EXPECT_EQ(b->FocusLevel(), -60);
    other->SetFocus();
    EXPECT_EQ(b->FocusLevel(), 255);
    QTest::mousePress(b->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(b->PaintState(), 1);
    QTest::mouseRelease(b->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(b->PaintState(), 3);  // the press gave it the focus
    // Disabled is cell 2. An enabled button without its active look shows the same cell, although
    // it still counts as enabled.
    b->SetEnabled(false);
    EXPECT_EQ(b->PaintState(), 2);
    b->SetEnabled(true);
    b->SetActiveLook(false);
    EXPECT_EQ(b->PaintState(), 2);
    b->SetActiveLook(true);
    b->SetCheckMode(true);
    b->SetChecked(true);
    EXPECT_EQ(b->PaintState(), 1);
}

TEST_F(Buttons, CheckModeTogglesOnAnyButton) {
    auto* b = Add<TMacButton>(10, 10, 90, 21);
    b->SetCheckMode(true);
    ShowForm();
    QTest::mousePress(b->Widget(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(b->Widget(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(b->Checked());
    QTest::mouseClick(b->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(b->Checked());
}

TEST_F(Buttons, FocusLightensTheCellBySixty) {
    auto* b = Add<TMacButton>(10, 10, 90, 21);
    auto* other = Add<TMacButton>(10, 50, 90, 21);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    const TDibBitmap* strip = skins->Slots().Slot(TSkinSlots::ButtonStrip);
    const int x = 40, y = 10;  // inside the face
    other->SetFocus();
    PaintNow(b);
    EXPECT_EQ(b->Mask().LastCell(), 0);
    EXPECT_EQ(CellPixel(b->Mask(), x, y), static_cast<TColor>(strip->PixelColor(x, y)));
    b->SetFocus();
    PaintNow(b);
    EXPECT_EQ(b->Mask().LastCell(), 3);
    const uint32_t skin = strip->PixelColor(3 * 90 + x, y);
    // A channel of 100 becomes 100 + 60 * 155 / 255 = 136. Cell 3 starts at 3 * 90 in the strip,
    // which is why its source pixel is read with that offset.
    auto lighten = [](int c) { return c + 60 * (255 - c) / 255; };
    EXPECT_EQ(CellPixel(b->Mask(), x, y),
              RGB(lighten(GetRValue(skin)), lighten(GetGValue(skin)), lighten(GetBValue(skin))));
}

TEST_F(Buttons, HoverShowsTheFocusedCellAtOnce) {
    auto* b = Add<TMacButton>(10, 10, 90, 21);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    Enter(b);
    // The shown state changes without a repaint being forced by the test. In check mode hovering
    // must not change it, as the cell then stands for the checked state.
    EXPECT_EQ(b->ShownState(), 3);
    Leave(b);
    EXPECT_EQ(b->ShownState(), 0);
    b->SetCheckMode(true);
    Enter(b);
    EXPECT_EQ(b->ShownState(), 0);  // not in check mode
}

TEST_F(Buttons, EnterAndEscapeClick) {
    auto* b = Add<TMacButton>(10, 10, 90, 21);
    auto* cancel = Add<TMacButton>(10, 50, 90, 21);
    cancel->SetCancel(true);
    int clicks = 0, cancels = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    cancel->OnClick = [&](TObject*) { ++cancels; };
    ShowForm();
    b->SetFocus();
    QTest::keyClick(b->Widget(), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    // The key goes to the focused button, yet the click lands on the one marked as cancel.
    QTest::keyClick(b->Widget(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    QTest::mouseClick(b->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Buttons, CheckBoxStatesAndKeys) {
    auto* c = Add<TMacCheck>(10, 10, 120, 18);
    auto* other = Add<TMacButton>(10, 50, 90, 21);
    ApplySkinToChildren(form.get(), skins->Record());
    int clicks = 0;
    c->OnClick = [&](TObject*) { ++clicks; };
    ShowForm();
    EXPECT_EQ(c->Mask().CellWidth(), 20);
    // The states are 0 unchecked, 1 checked, 2 disabled and unchecked, 3 disabled and checked, 4
    // focused and unchecked. A focused checked box has no cell of its own and shows 1.
    EXPECT_EQ(c->PaintState(), 0);
    c->SetChecked(true);
    EXPECT_EQ(c->PaintState(), 1);
    c->SetEnabled(false);
    EXPECT_EQ(c->PaintState(), 3);
    c->SetChecked(false);
    EXPECT_EQ(c->PaintState(), 2);
    c->SetEnabled(true);
    c->SetFocus();
    PaintNow(c);
    EXPECT_EQ(c->ShownState(), 4);  // focused and unchecked
    QTest::keyClick(c->Widget(), Qt::Key_Space);
    EXPECT_TRUE(c->Checked());
    PaintNow(c);
    EXPECT_EQ(c->ShownState(), 1);
    QTest::keyClick(c->Widget(), Qt::Key_Return);
    EXPECT_FALSE(c->Checked());
    // One click each for Space and Return. The earlier SetChecked calls did not count, so setting
    // the state from code does not raise OnClick.
    EXPECT_EQ(clicks, 2);
    QTest::mouseClick(c->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(c->Checked());
    other->SetFocus();
}

TEST_F(Buttons, StretchedButtonsOfOneSizeShareOneStrip) {
    auto* a = Add<TMacAButton>(10, 10, 100, 21);
    auto* b = Add<TMacAButton>(10, 40, 100, 21);
    ApplySkinToChildren(form.get(), skins->Record());
    EXPECT_EQ(a->Width(), 100);
    // The pointers are compared, not the pixels: equal sizes must yield the very same strip, four
    // cells of 100 pixels, held once in the cache.
    EXPECT_EQ(a->Mask().Skin(), b->Mask().Skin());
    ASSERT_TRUE(a->Mask().Skin());
    EXPECT_EQ(a->Mask().Skin()->Width(), 400);
    EXPECT_EQ(toolkit->StripCache().Count(), 1u);
    // A button with a picture of its own gets a strip of its own.
    auto* own = Add<TMacAButton>(10, 70, 100, 21);
    TBitmap picture(360, 21, 24);
    own->SetRetainBuiltInPict(true);
    own->SetPicture(&picture);
    // The second pass must not put the shared skin over the button's picture. The picture was
    // never drawn on, so its pixels are white.
    ApplySkinToChildren(form.get(), skins->Record());
    EXPECT_NE(own->Mask().Skin(), a->Mask().Skin());
    EXPECT_EQ(own->Mask().Skin()->PixelColor(50, 5), 0xFFFFFFu);
}

TEST_F(Buttons, ProgressFillsThePositionAndWrapsTheBusyPhase) {
    auto* p = Add<TMacProgress>(10, 10, 100, 12);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    p->SetRange(0, 3);
    p->SetPosition(1);
    PaintNow(p);
    // Position 1 of 3 on 100 pixels fills up to column 33. The pattern repeats every 36 columns
    // and is read with a shift of 33, so column 33 shows pattern column 66 % 36 = 30. Column 34
    // already belongs to the empty base.
    EXPECT_EQ(p->LastFill().LastColumn, 33);
    const TDibBitmap* pattern = skins->Slots().Slot(TSkinSlots::Progress);
    const TDibBitmap* work = p->WorkBitmap();
    ASSERT_TRUE(work);
    EXPECT_EQ(work->PixelColor(33, 5), pattern->PixelColor((33 + 33) % 36, 5));
    EXPECT_EQ(work->PixelColor(34, 5), skins->Slots().Slot(TSkinSlots::ProgressBase)->PixelColor(0, 5));
    // An empty range must not lead to a division by zero; the fill ends at column 0.
    p->SetRange(5, 5);
    PaintNow(p);
    EXPECT_EQ(p->LastFill().LastColumn, 0);
    // Busy steps count the phase down from its start value and turn step mode on. SetRange turns
    // it off again.
    p->StepBusy(5);
    EXPECT_TRUE(p->StepMode());
    EXPECT_EQ(p->BusyPhase(), BusyPhaseStart - 5);
    p->SetVisible(false);
    p->StepBusyCount(3);
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(p->Position(), 3);
    p->SetRange(0, 10);
    EXPECT_FALSE(p->StepMode());
    // Every release over the bar toggles the click flag; SetRange clears it.
    QTest::mouseClick(p->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(p->ClickFlag());
    p->SetRange(0, 10);
    EXPECT_FALSE(p->ClickFlag());
}

TEST_F(Buttons, ProgressTextNeedsRoom) {
    auto* p = Add<TMacProgress>(10, 10, 78, 12);
    ApplySkinToChildren(form.get(), skins->Record());
    p->SetShowPosition(true);
    p->SetRange(0, 100);
    p->SetPosition(50);
    PaintNow(p);
    // The text appears from a width of 79 pixels on; 78 is still too narrow.
    EXPECT_FALSE(p->LastFill().TextShown);
    p->SetWidth(79);
    PaintNow(p);
    EXPECT_TRUE(p->LastFill().TextShown);
    std::string shown;
    // The handler runs during painting and receives the text by reference, so what it assigns
    // replaces the default text.
    p->OnProgress = [&](TObject*, int pos, std::string& text) { text = "p" + std::to_string(pos), shown = text; };
    PaintNow(p);
    EXPECT_EQ(shown, "p50");
}

TEST_F(Buttons, ThreadHookLeavesPaintingToTheOwner) {
    auto* p = Add<TMacProgress>(10, 10, 100, 12);
    int calls = 0;
    p->OnChangeByThread = [&](TObject*) { ++calls; };
    p->SetRange(2, 9);
    // Raising the minimum to 2 carries the position along. SetRange and SetPosition call the hook
    // once each, which makes two calls.
    EXPECT_EQ(p->Position(), 2);
    p->SetPosition(4);
    EXPECT_EQ(calls, 2);
}

TEST_F(Buttons, HyperlinksOpenOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    // The opener is a global shared with other tests and must be restored at the end. EXPECT
    // checks let the test run on to that line, whereas a failing ASSERT would return before it.
    auto saved = HyperlinkOpener;
    HyperlinkOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"http://www.example.com/tovarel/", true},
        {"https://example.com/a?b=c", true},
        {"mailto:someone@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(OpenHyperlink(c.url, form.get()), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened[0], c.url);
        }
    }
    // The empty address is rejected before the parent is looked at, so a null parent raises
    // nothing here. A valid address with a null parent throws.
    EXPECT_FALSE(OpenHyperlink("", nullptr));
    try {
        OpenHyperlink("http://example.com/", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "THyperlinkLabel.Navigate() Parent must be assigned.");
    }
    HyperlinkOpener = saved;
}

TEST_F(Buttons, ABackgroundSmallerThanThePlaceIsReadOnlyWhereItExists) {
    auto* b = Add<TMacButton>(100, 100, 90, 21);
    ApplySkinToChildren(form.get(), skins->Record());
    TBitmap small(5, 5, 24);
    small.SetPixelColor(0, 0, RGB(1, 2, 3));
    // The button is given the address of this pointer, not the bitmap itself, so both locals have
    // to live through the paints below.
    const TDibBitmap* slot = &small;
    b->SetSharedBackground(&slot, TPoint{-100, -100});  // the button's corner lands on the bitmap's
    PaintNow(b);
    EXPECT_EQ(b->Mask().Target()->PixelColor(0, 0), static_cast<uint32_t>(RGB(1, 2, 3)));
    // With no offset the corner reads (100, 100) of a 5 x 5 bitmap. Such pixels take the form's
    // colour, and the mask drops the high byte that a colour value may carry.
    b->SetSharedBackground(&slot, TPoint{0, 0});  // wholly outside it: the parent's colour
    PaintNow(b);
    EXPECT_EQ(b->Mask().Target()->PixelColor(0, 0), ColorToRGB(form->Color()) & 0xFFFFFFu);
}
