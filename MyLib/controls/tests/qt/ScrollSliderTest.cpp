/*
 * Drives real scroll bar and slider widgets with synthetic mouse, key and wheel events, then
 * checks positions, change events and painted pixels. A test adds a control to the fixture's form,
 * sets it up, sends input and reads the control back. Repeats of held arrows, pages and locks come
 * from timers on a clock that the test itself steps. Expected positions follow from pixel geometry
 * and tick counts, so the sizes, coordinates and times within a test must be changed together.
 */
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/MyScrollBar.h"
#include "imaging/core/DibBitmap.h"
#include "platform/services/Cursors.h"

namespace {

// The controls run on a manual clock: timers fire only inside Advance.
class ClockedControls : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        auto source = std::make_unique<TManualTimeSource>(10000);
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. The
        // application owns the source from then on, so clock is valid only while the application
        // keeps it.
        clock = source.get();
        app->SetTimeSource(std::move(source));
    }
    // Sends a vertical wheel turn straight to the widget and returns once it is handled. In Qt 120
    // units are one notch; the tests expect a negative delta to raise the position.
    void Wheel(TControl* c, int delta) {
        const QPointF at(5, 5);
        QWheelEvent e(at, c->Widget()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(c->Widget(), &e);
    }
    void Key(TControl* c, Qt::Key k) { QTest::keyClick(c->Widget(), k); }
    TManualTimeSource* clock = nullptr;
};

using ScrollBars = ClockedControls;
using Sliders = ClockedControls;

// Hands over the slot, not the picture in it, and returns the bar so that creating and skinning it
// fit in one expression.
TMyScrollBar* SkinnedBar(ClockedControls& t, TMyScrollBar* bar, TNeoBlue& skins) {
    bar->SetSkinSlot(skins.Record().HScrollBar);
    return bar;
}

TEST_F(ScrollBars, ThumbDragPageClicksWheelAndKeys) {
    auto* bar = SkinnedBar(*this, Add<TMyScrollBar>(10, 10, 300, 40), *skins);
    ShowForm();
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    // A height of 40 was asked for, but the bar keeps its own thickness of 16. The thumb starts at
    // 15, so the press at x 30 lands on the thumb and not on the first arrow.
    EXPECT_EQ(bar->Height(), 16);
    ASSERT_EQ(bar->Base().ThumbStart(), 15);
    // Dragging the thumb to its far end.
    QTest::mousePress(bar->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 8));
    QTest::mouseMove(bar->Widget(), QPoint(30 + 233, 8));
    QTest::mouseRelease(bar->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(30 + 233, 8));
    EXPECT_EQ(bar->Position(), 91);
    // A drag may report several changes on its way, so only a lower bound is checked.
    EXPECT_GE(changes, 1);
    // A page click before the thumb, then keys and the wheel.
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
    EXPECT_EQ(bar->Position(), 81);
    Key(bar, Qt::Key_PageUp);
    EXPECT_EQ(bar->Position(), 71);
    // Arrow keys step by one and page keys by ten: 71 + 1 + 1 = 73, then 73 - 1 + 10 = 82.
    Key(bar, Qt::Key_Right);
    Key(bar, Qt::Key_Down);
    EXPECT_EQ(bar->Position(), 73);
    Key(bar, Qt::Key_Left);
    Key(bar, Qt::Key_PageDown);
    EXPECT_EQ(bar->Position(), 82);
    Wheel(bar, -120);
    EXPECT_EQ(bar->Position(), 83);
    Wheel(bar, 120);
    Wheel(bar, 120);
    EXPECT_EQ(bar->Position(), 81);
    bar->SetEnableWheel(false);
    Wheel(bar, 120);
    EXPECT_EQ(bar->Position(), 81);
    // Assigning past the end clamps with one event.
    bar->SetPosition(0);
    // The counter is cleared after the move to 0, so that the clamped assignment alone is counted.
    changes = 0;
    bar->SetPosition(200);
    EXPECT_EQ(bar->Position(), 91);
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollBars, HeldArrowRepeatsAfter700MsThenEvery40) {
    auto* bar = SkinnedBar(*this, Add<TMyScrollBar>(10, 10, 300, 16), *skins);
    ShowForm();
    // x 295 lies on the second arrow of the 300 pixel bar. The press steps once immediately,
    // before the clock has moved.
    QTest::mousePress(bar->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(295, 8));
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_EQ(bar->Base().PressedPart(), TMyScrollBase::PartSecondArrow);
    clock->Advance(690);
    EXPECT_EQ(bar->Position(), 1);
    clock->Advance(40);  // the tick past 700 ms presses again
    EXPECT_EQ(bar->Position(), 2);
    // The 400 ms hold ten ticks of 40 ms, so 2 + 10 = 12. The release must end the repeat, or the
    // next 400 ms would add ten more.
    clock->Advance(400);
    EXPECT_EQ(bar->Position(), 12);
    QTest::mouseRelease(bar->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(295, 8));
    clock->Advance(400);
    EXPECT_EQ(bar->Position(), 12);
    EXPECT_EQ(bar->Base().PressedPart(), TMyScrollBase::PartNone);
}

TEST_F(ScrollBars, ArrowLockScrollsUntilAnotherClick) {
    auto* bar = SkinnedBar(*this, Add<TMyScrollBar>(10, 10, 300, 16), *skins);
    bar->SetScrollLock(true);
    ShowForm();
    const QPoint arrow(295, 8);
    // A double click and a further click on the same arrow 100 ms later engage the lock. The
    // position is noted between the two.
    QTest::mouseDClick(bar->Widget(), Qt::LeftButton, Qt::NoModifier, arrow);
    const int afterDouble = bar->Position();
    clock->Advance(100);
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, Qt::NoModifier, arrow);
    ASSERT_TRUE(bar->ArrowLocked());
    clock->Advance(500);  // ten lock ticks of 50 ms
    // Ten ticks are due; the bound of nine leaves room for where the first tick falls.
    EXPECT_GE(bar->Position(), afterDouble + 9);
    const int running = bar->Position();
    clock->Advance(1000);
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 8));
    EXPECT_FALSE(bar->ArrowLocked());
    // Read after the stopping click, so a move made by that click itself is already included and
    // the next 500 ms must add nothing.
    const int stopped = bar->Position();
    EXPECT_GT(stopped, running);
    clock->Advance(500);
    EXPECT_EQ(bar->Position(), stopped);
}

// The greatest position (91) lies below Max (100): the lock ends there instead of running on.
TEST_F(ScrollBars, ArrowLockEndsAtTheGreatestPosition) {
    auto* bar = SkinnedBar(*this, Add<TMyScrollBar>(10, 10, 300, 16), *skins);
    bar->SetScrollLock(true);
    // From 85 at most six steps remain to 91, while 1000 ms would hold 20 lock ticks, so the lock
    // has time to run into the end. The check for no active timers shows that it really stopped,
    // instead of ticking on without effect.
    bar->SetPosition(85);
    ShowForm();
    const QPoint arrow(295, 8);
    QTest::mouseDClick(bar->Widget(), Qt::LeftButton, Qt::NoModifier, arrow);
    clock->Advance(100);
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, Qt::NoModifier, arrow);
    ASSERT_TRUE(bar->ArrowLocked());
    clock->Advance(1000);
    EXPECT_EQ(bar->Position(), 91);
    EXPECT_FALSE(bar->ArrowLocked());
    EXPECT_EQ(clock->ActiveTimers(), 0);
}

// The vertical bar takes the skin set's slot: a rebuilt slot is followed, never
// the freed picture.
TEST_F(ScrollBars, VerticalBarFollowsTheSkinSlotAcrossARebuild) {
    auto* bar = Add<TMyVScrollBar>(10, 10, 40, 200);
    EXPECT_EQ(bar->Width(), 16);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    PaintNow(bar);
    // The slot is read anew for each comparison, because a pointer saved before the rebuild would
    // refer to the freed picture. The skin is not applied a second time: the repaint after the
    // rebuild has to be enough.
    EXPECT_EQ(bar->Base().Skin(), *skins->Record().VScrollBar);
    skins->SetArrowBind(true);  // frees and rebuilds the vertical slot
    PaintNow(bar);
    EXPECT_EQ(bar->Base().Skin(), *skins->Record().VScrollBar);
    EXPECT_EQ(bar->Base().BarBitmap()->Height(), 200);
    // y 150 lies beyond the thumb while the position is 0, so the click pages forward by ten.
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 150));
    EXPECT_EQ(bar->Position(), 10);
}

TEST_F(Sliders, KnobDragPageRepeatWheelKeysAndCursor) {
    auto* s = Add<TMacSlider>(10, 10, 120, 30);  // 100 usable pixels for 0..100
    s->SetName("LSize");
    s->SetEnableWheel(true);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    int changes = 0;
    s->OnChange = [&](TObject*) { ++changes; };
    const TRect k = s->KnobRect();
    EXPECT_EQ(k.Width(), 15);  // one cell of the large knob
    // Over the knob the finger cursor shows.
    QTest::mouseMove(s->Widget(), QPoint(10, 15));
    EXPECT_EQ(s->Cursor(), TMacSlider::FingerCursor);
    QTest::mouseMove(s->Widget(), QPoint(80, 15));
    EXPECT_EQ(s->Cursor(), crDefault);
    // The track begins 10 pixels in and one pixel is one value, so the knob's centre is at x = 10
    // + position. Taking it at 10 and letting go at 60 gives 50.
    QTest::mousePress(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 15));
    QTest::mouseMove(s->Widget(), QPoint(60, 15));
    QTest::mouseRelease(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
    EXPECT_EQ(s->Position(), 50);
    // A press just beside the knob (53..68) pages by one; held, it repeats after
    // 700 ms every 100 ms.
    QTest::mousePress(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(71, 15));
    EXPECT_EQ(s->Position(), 51);
    // The hold adds up to 650 ms without a step, 750 ms with the first repeat and 850 ms with the
    // second.
    clock->Advance(650);
    EXPECT_EQ(s->Position(), 51);
    clock->Advance(100);
    EXPECT_EQ(s->Position(), 52);
    clock->Advance(100);
    EXPECT_EQ(s->Position(), 53);
    QTest::mouseRelease(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(71, 15));
    clock->Advance(300);
    EXPECT_EQ(s->Position(), 53);
    // Far beside the knob a press moves by LargeChange.
    s->SetLargeChange(10);
    // 53 + 10 = 63. The next click, at y 2, is 13 pixels from the middle line at 15 and is
    // ignored.
    QTest::mouseClick(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));
    EXPECT_EQ(s->Position(), 63);
    QTest::mouseClick(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 2));  // too far off the line
    EXPECT_EQ(s->Position(), 63);
    Wheel(s, -120);
    EXPECT_EQ(s->Position(), 64);
    Key(s, Qt::Key_PageDown);
    EXPECT_EQ(s->Position(), 74);
    Key(s, Qt::Key_Left);
    EXPECT_EQ(s->Position(), 73);
    // 150 is clamped to 100 and reports one change; the second assignment finds the same value and
    // reports none.
    changes = 0;
    s->SetPosition(150);
    s->SetPosition(100);
    EXPECT_EQ(changes, 1);
}

// With 500 values on 100 pixels, a plain drag would jump about five values a pixel. Here a move of
// one pixel from the last point turns 200 into 201, and the jump of two pixels from x + 1 to x + 3
// changes nothing.
TEST_F(Sliders, AccurateMoveStepsOneValueAPixel) {
    auto* s = Add<TMacSlider>(10, 10, 120, 30);
    s->SetMax(499);
    s->SetAccurateMove(true);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    s->SetPosition(200);
    const TRect k = s->KnobRect();
    const int x = (k.Left + k.Right) / 2, y = 15;
    QTest::mousePress(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QTest::mouseMove(s->Widget(), QPoint(x + 1, y));
    EXPECT_EQ(s->Position(), 201);
    QTest::mouseMove(s->Widget(), QPoint(x + 3, y));
    EXPECT_EQ(s->Position(), 201);  // two pixels keep the value
    QTest::mouseRelease(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x + 3, y));
}

TEST_F(Sliders, KnobByNameAndLanguageOfZeroAndOneOnly) {
    auto* large = Add<TMacSlider>(10, 10, 120, 30);
    large->SetName("Lx");
    auto* video = Add<TMacSlider>(10, 50, 120, 30);
    video->SetName("Vx");
    auto* mini = Add<TMacSlider>(10, 90, 120, 30);
    mini->SetName("mx");
    auto* kept = Add<TMacSlider>(10, 130, 120, 30);
    // Set before the skin is applied, so that this slider takes no picture from it.
    kept->SetRetainBuiltInPict(true);
    ApplySkinToChildren(form.get(), skins->Record());
    // The slider's name decides which knob picture it gets. Each picture holds two cells side by
    // side, so the knob is half as wide as its picture.
    EXPECT_EQ(large->KnobRect().Width(), (*skins->Record().Knob)->Width() / 2);
    EXPECT_EQ(video->KnobRect().Width(), (*skins->Record().VideoKnob)->Width() / 2);
    EXPECT_EQ(mini->KnobRect().Width(), (*skins->Record().MiniKnob)->Width() / 2);
    EXPECT_EQ(kept->KnobRect().Width(), 6);  // no picture: a push-button knob
    large->SetCaption_JP("大きさ@小");
    large->SetCaption_US("Size@small");
    SetFormLanguage(form.get(), 1);
    EXPECT_EQ(large->Caption(), "Size@small");
    SetFormLanguage(form.get(), 0);
    EXPECT_EQ(large->Caption(), "大きさ@小");
    // Language 2 is set while the text of language 0 is showing, and that text stays.
    SetFormLanguage(form.get(), 2);
    EXPECT_EQ(large->Caption(), "大きさ@小");
}

TEST_F(Sliders, FingerCursorIsTheProgramsCursorThree) {
    ASSERT_TRUE(RegisterProgramCursors());
    auto* s = Add<TMacSlider>(10, 10, 120, 30);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    QTest::mouseMove(s->Widget(), QPoint(10, 15));
    ASSERT_EQ(s->Cursor(), 3);
    // The cursor number alone does not prove what is shown, so the widget's own Qt cursor is
    // compared with the registered one by hot spot and pixels.
    const QCursor shown = s->Widget()->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), Screen->CursorShape(3).hotSpot());
    EXPECT_EQ(shown.pixmap().toImage(), Screen->CursorShape(3).pixmap().toImage());
}

TEST_F(Sliders, VerticalSliderDrawsTheVerticalBaseAndAShiftedScale) {
    auto* s = Add<TMacSlider>(10, 10, 40, 120);
    s->SetName("Lv");
    s->SetVertical(true);
    // The bounds are set again after the turn, because the first width of 40 was given while the
    // slider was still horizontal.
    s->SetBounds(10, 10, 40, 120);  // narrower than a horizontal slider may be
    s->SetTransColor(0xFFFFFF);
    ApplySkinToChildren(form.get(), skins->Record());
    const TDibBitmap* vbase = *skins->Record().VKnobBase;
    ASSERT_NE(vbase, nullptr);
    s->SetMeasureColor(0x0000FF);
    s->SetMeasureOffset(8);
    const TRect b = s->KnobBaseRect();
    // The base is centred in the width of 40 and moved right by the offset of 8. Along the track
    // 10 pixels stay free at each end, hence 10 to 110.
    EXPECT_EQ(b, (TRect{(40 - vbase->Width()) / 2 + 8, 10, (40 - vbase->Width()) / 2 + 8 + vbase->Width(), 110}));
    const TRect k = s->KnobRect();
    EXPECT_EQ((k.Left + k.Right) / 2, (b.Left + b.Right) / 2);  // the knob rides on the shifted base
    EXPECT_EQ(k.Height(), (*skins->Record().Knob)->Height());
    // Position 50 puts the knob around row 60, clear of the rows 10, 30 and 109 sampled from the
    // base.
    s->SetPosition(50);
    TBitmap out(40, 120, 24);
    s->PaintAt(out.Canvas(), 0, 0);
    out.Dormant();
    // The base's caps are kept and its middle stretched along the track.
    EXPECT_EQ(out.PixelColor(b.Left + 1, 30), vbase->PixelColor(1, vbase->Height() / 2));
    EXPECT_EQ(out.PixelColor(b.Left + 1, 10), vbase->PixelColor(1, 0));
    EXPECT_EQ(out.PixelColor(b.Left + 1, 109), vbase->PixelColor(1, vbase->Height() - 1));
    // Marks 0, 5 and 10 run 6 pixels across from the base's left edge less the offset, the others 4.
    const int from = b.Left - 8, step = b.Height() / 10;
    for (int i : {0, 5, 10}) {
        EXPECT_EQ(out.PixelColor(from + 5, 10 + step * i), 0x0000FFu) << i;
        EXPECT_NE(out.PixelColor(from + 6, 10 + step * i), 0x0000FFu) << i;
    }
    EXPECT_EQ(out.PixelColor(from + 3, 10 + step), 0x0000FFu);
    EXPECT_NE(out.PixelColor(from + 4, 10 + step), 0x0000FFu);
    // Paging takes clicks near the shifted middle line only.
    ShowForm();
    s->SetLargeChange(10);
    // The click at 25 is 3 pixels from the shifted line at 28 and pages from 50 to 60. The click
    // at 20 is on the control's own middle, but 8 pixels from that line.
    const int mid = 20 + 8;
    QTest::mouseClick(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(mid - 3, 100));
    EXPECT_EQ(s->Position(), 60);
    QTest::mouseClick(s->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    EXPECT_EQ(s->Position(), 60);
}

TEST_F(Sliders, ArrowKeysStepBetweenMarkedRanges) {
    auto* s = Add<TMacSlider>(10, 10, 120, 30);
    s->SetSelectionEnabled(true);
    // The numbers are hexadecimal pairs. The first gives the limits, 64 being 100; the others are
    // ranges, A,14 being 10 to 20 and 28,32 being 40 to 50.
    s->SetSelectStr("0,64|A,14|28,32|");  // 0..100, ranges 10..20 and 40..50
    ShowForm();
    s->SetFocus();
    s->SetPosition(30);
    // From 30, between the ranges, a forward key jumps to the start of the next one. A backward
    // key from 40 goes to the start of the earlier one, 10, not to its end at 20.
    Key(s, Qt::Key_Right);
    EXPECT_EQ(s->Position(), 40);
    Key(s, Qt::Key_Down);
    EXPECT_EQ(s->Position(), 40);  // no range starts after the last one
    Key(s, Qt::Key_Left);
    EXPECT_EQ(s->Position(), 10);
    Key(s, Qt::Key_Up);
    EXPECT_EQ(s->Position(), 10);
    Key(s, Qt::Key_PageDown);
    EXPECT_EQ(s->Position(), 10);  // paging belongs to sliders without ranges
    s->SetSelectStr("");
    Key(s, Qt::Key_Right);
    EXPECT_EQ(s->Position(), 11);
}

// Counts the paints of one widget.
class TPaintCount : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a counter may live on the
    // stack for one pass of a loop.
    explicit TPaintCount(QWidget* w) { w->installEventFilter(this); }
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        // False passes the event on, so the widget still paints while it is being counted.
        return false;
    }
};

TEST_F(Sliders, APaintedSliderAsksForNoFurtherPaint) {
    // Each kind of track: plain, with its value beside it, vertical with end icons.
    auto* plain = Add<TMacSlider>(10, 10, 200, 30);
    auto* valued = Add<TMacSlider>(10, 50, 200, 30);
    valued->SetShowValueAlign(svRight);
    auto* vertical = Add<TMacSlider>(250, 10, 30, 200);
    vertical->SetVertical(true);
    TDibBitmap icon(8, 8, 24);
    vertical->SetEndIcons(&icon, &icon);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    for (TMacSlider* s : {plain, valued, vertical}) {
        // The forced paint happens before the counter exists and is not counted.
        s->Widget()->repaint();
        TPaintCount count(s->Widget());
        // A control that invalidates itself while painting would queue another paint, and these
        // rounds would deliver it again and again.
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_EQ(count.Paints, 0) << "the slider at " << s->Left() << "," << s->Top() << " paints on and on";
    }
}

}  // namespace
