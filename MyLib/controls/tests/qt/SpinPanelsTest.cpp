/*
 * Tests the spin edit, the gradient panel, the page switcher, the splitter, the scrambled edit and
 * the log list through real widgets and synthetic input. The spin tests run on a manual clock, so
 * the pace of a held button can be checked tick by tick, and a counter in their fixture records
 * change events. The panel and text tests use the plain fixture and check colours, visibility,
 * grabbed pixels and text.
 */
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/AngoEdit.h"
#include "controls/qt/GradSpin.h"
#include "controls/qt/NeoGradPanel.h"
#include "platform/services/Beep.h"

namespace {

class Spins : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        auto source = std::make_unique<TManualTimeSource>(50000);
        // Taken before ownership moves to the application; the pointer stays valid only while the
        // application holds the source.
        clock = source.get();
        app->SetTimeSource(std::move(source));
    }
    TGradSpin* AddSpin(int min, int max) {
        auto* s = Add<TGradSpin>(10, 10, 80, 20);
        s->SetMin(min);
        s->SetMax(max);
        // The handler is attached after the range is set, so events from that set-up are not
        // counted. It counts in a fixture member, which is still there after this method returns.
        s->OnChange = [this](TObject*) { ++changes; };
        return s;
    }
    static QPoint Centre(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
    TManualTimeSource* clock = nullptr;
    int changes = 0;
};

using Panels = ControlsTest;
using TextControls = ControlsTest;

TEST_F(Spins, TypedValueIsClampedOnEnterAndWhileTyping) {
    auto* s = AddSpin(10, 100);
    ShowForm();
    s->Edit()->SetFocus();
    s->Edit()->selectAll();
    changes = 0;
    QTest::keyClicks(s->Edit()->Widget(), "500");
    // The text becomes the value at once, never outside 10..100 (the dialogs read
    // Value on OK).
    EXPECT_EQ(s->Value(), 100);
    // Typing updates the value without an event. Return then writes the clamped number back into
    // the text and reports a single change.
    EXPECT_EQ(changes, 0);
    QTest::keyClick(s->Edit()->Widget(), Qt::Key_Return);
    EXPECT_EQ(s->Edit()->EditText(), "100");
    EXPECT_EQ(changes, 1);
    s->Edit()->selectAll();
    QTest::keyClicks(s->Edit()->Widget(), "0");
    // The lower limit works during typing too: 0 is below 10, so the value is 10 before Return is
    // pressed.
    EXPECT_EQ(s->Value(), 10);
}

TEST_F(Spins, KeyFilterStepsAndBeeps) {
    auto* s = AddSpin(0, 100);
    ShowForm();
    // The counting beeper stands in for the beep service, so a refused key can be observed as a
    // number.
    TServiceOverride<IBeeper, TBeepCounter> beeps(BeepService(), std::make_unique<TBeepCounter>());
    s->SetValue(40);
    s->Edit()->SetFocus();
    QTest::keyClicks(s->Edit()->Widget(), "a");
    EXPECT_EQ(beeps->Count, 1);
    EXPECT_EQ(s->Edit()->EditText(), "40");
    // The characters & and ( step up and down like the arrow keys and are not refused: 40 + 1 =
    // 41, then 41 - 2 = 39. The beep count therefore stays at 1 to the end.
    QTest::keyClicks(s->Edit()->Widget(), "&");
    EXPECT_EQ(s->Value(), 41);
    QTest::keyClicks(s->Edit()->Widget(), "((");
    EXPECT_EQ(s->Value(), 39);
    QTest::keyClick(s->Edit()->Widget(), Qt::Key_Up);
    EXPECT_EQ(s->Value(), 40);
    QTest::keyClick(s->Edit()->Widget(), Qt::Key_Down);
    EXPECT_EQ(s->Value(), 39);
    EXPECT_EQ(beeps->Count, 1);
}

TEST_F(Spins, HeldUpButtonAcceleratesOnTheClock) {
    auto* s = AddSpin(0, 1000);
    ShowForm();
    const QPoint up = Centre(s->ButtonRect(TGradSpin::BtUp));
    QTest::mousePress(s->Widget(), Qt::LeftButton, Qt::NoModifier, up);
    EXPECT_EQ(s->Value(), 1);
    // The press itself gives 1 and a tick comes every 100 ms. Ticks up to 2900 ms add one each, 1
    // + 29 = 30; those from 3000 to 4900 ms add two, 30 + 40 = 70; the one at 5000 ms adds four.
    clock->Advance(2900);  // 29 ticks of one
    EXPECT_EQ(s->Value(), 30);
    clock->Advance(2000);  // 20 ticks of two
    EXPECT_EQ(s->Value(), 70);
    clock->Advance(100);  // 5 s: four a tick
    EXPECT_EQ(s->Value(), 74);
    QTest::mouseRelease(s->Widget(), Qt::LeftButton, Qt::NoModifier, up);
    clock->Advance(500);
    EXPECT_EQ(s->Value(), 74);
    // Down, with the pointer moved off the button: the clock restarts and nothing
    // moves.
    const QPoint down = Centre(s->ButtonRect(TGradSpin::BtDown));
    QTest::mousePress(s->Widget(), Qt::LeftButton, Qt::NoModifier, down);
    // The new press steps by one again, 74 to 73, so the speed reached by the earlier hold is not
    // carried over.
    EXPECT_EQ(s->Value(), 73);
    QTest::mouseMove(s->Widget(), QPoint(2, 2));
    clock->Advance(500);
    EXPECT_EQ(s->Value(), 73);
    QTest::mouseRelease(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

TEST_F(Spins, SliderDragAddsToTheValueAtThePress) {
    auto* s = AddSpin(0, 100);
    ShowForm();
    s->SetValue(20);
    const TRect b = s->ButtonRect(TGradSpin::BtSlider);
    const QPoint at = Centre(b);
    QTest::mousePress(s->Widget(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(s->SliderOpen());
    // Value 20 of 0 to 100 sits at pixel 36, so the slider is 180 pixels long. A drag of 90 pixels
    // is then worth 50, and 20 + 50 = 70.
    EXPECT_EQ(s->KnobPosition(), 36);
    QTest::mouseMove(s->Widget(), at + QPoint(90, 0));
    EXPECT_EQ(s->Value(), 70);
    QTest::mouseRelease(s->Widget(), Qt::LeftButton, Qt::NoModifier, at + QPoint(90, 0));
    EXPECT_FALSE(s->SliderOpen());
}

TEST_F(Spins, EmptyRangeAndShortSliderDoNotDivideByZero) {
    auto* s = AddSpin(50, 50);
    // Turning a value into a knob position divides by the range, and turning pixels into a value
    // divides by the slider's length. Both are zero here, and the value must stay 50.
    s->SetPopWidth(20);  // a slider of no length
    ShowForm();
    s->SetValue(70);
    EXPECT_EQ(s->Value(), 50);
    EXPECT_EQ(s->KnobPosition(), 0);
    const QPoint at = Centre(s->ButtonRect(TGradSpin::BtSlider));
    QTest::mousePress(s->Widget(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(s->Widget(), at + QPoint(40, 0));
    EXPECT_EQ(s->Value(), 50);
    QTest::mouseRelease(s->Widget(), Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 0));
}

TEST_F(Spins, DoubleClickResetsAndLayoutFollowsTheWidth) {
    auto* s = AddSpin(0, 100);
    s->SetValueForReset(75);
    ShowForm();
    // The edit gives up 28 of the 80 pixels to the buttons, so the up button starts at 52. It is
    // 15 wide, which leaves 13 up to the right edge.
    EXPECT_EQ(s->Edit()->Width(), 80 - 28);
    EXPECT_EQ(s->ButtonRect(TGradSpin::BtUp), (TRect{52, 0, 67, 9}));
    QTest::mouseDClick(s->Edit()->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(s->Value(), 75);
}

TEST_F(Panels, GradientColoursPagesAndSplitterGrip) {
    auto* p = Add<TNeoGradPanel>(0, 0, 50, 50);
    p->SetInitColorType(plRed);
    EXPECT_EQ(p->GradientStartColor(), 0x0099FF);
    EXPECT_EQ(p->GradientEndColor(), 0x66CCFF);
    p->SetInitColorType(plNone);
    // Choosing plNone leaves the colours of the last choice in place.
    EXPECT_EQ(p->GradientStartColor(), 0x0099FF);
    p->SetInvertColor(true);
    p->SetInvertColor(false);
    // The former end colour is now the start colour: setting the flag and clearing it leaves one
    // swap standing, so clearing does not restore the old order.
    EXPECT_EQ(p->GradientStartColor(), 0x66CCFF);

    auto* a = Add<TPanel>(5, 5, 100, 80);
    auto* b = Add<TPanel>(50, 60, 10, 10);
    TMyActivePage pages(form.get());
    pages.SetPanel(0, a);
    pages.SetPanel(1, b);
    int changed = -1;
    pages.OnChangePage = [&](TObject*, int i) { changed = i; };
    // Index 10 is refused and the page stays 0. Index 2 is accepted although no panel was set for
    // it, and both panels stay visible.
    pages.SetActivePageIndex(10);
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    pages.SetActivePageIndex(2);
    EXPECT_EQ(pages.ActivePageIndex(), 2);
    EXPECT_TRUE(a->Visible() && b->Visible());
    pages.SetActivePageIndex(0);
    pages.SetActivePageIndex(1);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(a->Visible());
    EXPECT_TRUE(b->Visible());
    // The page shown takes over the bounds of the other panel, so b no longer has the 10 by 10 it
    // was created with.
    EXPECT_EQ(b->BoundsRect(), a->BoundsRect());

    auto* split = Add<TNeoSplitter>(200, 0, 7, 300);
    ShowForm();
    QImage shot = split->Widget()->grab().toImage();
    // The vertical grip (7 x 57) sits centred: rows 121..177; above it the
    // splitter's own colour.
    EXPECT_EQ(shot.pixelColor(3, 10), QColor(0xDD, 0xDD, 0xFF));
    bool gripSeen = false;
    // One differing pixel in the middle column is enough, since parts of the grip may share the
    // splitter's colour. The first row is (300 - 57) / 2 = 121, rounded down.
    for (int y = 121; y < 178; ++y) gripSeen |= shot.pixelColor(3, y) != QColor(0xDD, 0xDD, 0xFF);
    EXPECT_TRUE(gripSeen);
    for (int y = 0; y < 121; ++y) ASSERT_EQ(shot.pixelColor(3, y), QColor(0xDD, 0xDD, 0xFF)) << y;
}

TEST_F(TextControls, ScrambledEditRoundTripAndRefusedCharacters) {
    auto* e = Add<TAngoEdit>(10, 10, 100, 21);
    ShowForm();
    e->SetFocus();
    QTest::keyClicks(e->Widget(), "pw 1!");
    const std::string stored = e->AngoText();
    EXPECT_NE(stored, "pw 1!");
    // A character outside the alphabet is refused; the text stays whole.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
    QCoreApplication::sendEvent(e->Widget(), &press);
    e->insert(QStringLiteral("\t"));  // pasted text is checked the same way
    EXPECT_EQ(e->EditText(), "pw 1!");
    EXPECT_EQ(e->AngoText(), stored);
    e->SetText("");
    // The text was replaced just before, so the match below has to come from unscrambling the
    // stored form.
    e->SetAngoText(stored);
    EXPECT_EQ(e->EditText(), "pw 1!");
    // The widget masks what it displays, while EditText still returns the real characters.
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
}

TEST_F(TextControls, LogListAddsFormattedLinesAndSelectsTheLast) {
    auto* log = Add<TLogLS>(10, 10, 200, 100);
    ShowForm();
    EXPECT_EQ(log->Text(), "");
    // Without a selected line there is nothing to replace, so the text is dropped and no item is
    // added.
    log->SetText("ignored");
    EXPECT_EQ(log->Items().Count(), 0);
    log->AddLine("%d of %s", 1, std::string("ten"));
    log->AddLine("%d of %s", 2, std::string("ten"));
    EXPECT_EQ(log->ItemIndex(), 1);
    EXPECT_EQ(log->Text(), "2 of ten");
    // Setting the text rewrites the selected line, here the second, and adds none.
    log->SetText("two");
    EXPECT_EQ(log->Items().Strings(1), "two");
    // Item views receive mouse input on their viewport, and visualItemRect is given in the
    // viewport's coordinates. The click moves the selection, and Text follows it to the first
    // line.
    QTest::mouseClick(log->viewport(), Qt::LeftButton, Qt::NoModifier, log->visualItemRect(log->item(0)).center());
    EXPECT_EQ(log->Text(), "1 of ten");
}

}  // namespace
