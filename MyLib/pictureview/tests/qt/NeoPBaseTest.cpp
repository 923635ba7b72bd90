// The picture view: placement, zoom by double click, the info bar, picking and
// the transitions' frames on the manual clock.
#include <QDir>
#include <cstring>
#include <set>

#include "ViewFixture.h"
#include "imaging/core/SkinSlice.h"
#include "pictureview/qt/NeoPBase.h"
#include "platform/vcl/Timers.h"

namespace {
// Fixture that puts the application on a hand-driven clock, so transitions and blinking advance
// only when a test calls Advance and their frames can be checked without waiting.
class NeoPBase : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        auto source = std::make_unique<TManualTimeSource>();
        // The raw pointer must be taken before the move, which empties the unique_ptr. From then
        // on the application owns the source and clock merely refers to it.
        clock = source.get();
        app->SetTimeSource(std::move(source));
    }
    // Copies three bytes per pixel row by row, so padding at the row ends never enters a
    // comparison of two scans.
    static std::vector<uint8_t> Bytes(const TBmpScan& s) {
        std::vector<uint8_t> out;
        for (int y = 0; y < s.Height; ++y) out.insert(out.end(), s.Rows[size_t(y)], s.Rows[size_t(y)] + 3 * s.Width);
        return out;
    }
    // A deep copy is needed because ScreenScan returns a reference to a buffer that the next
    // render changes. Assumes a 24-bit source, as the byte count shows.
    static TBmpScan Copy(const TBmpScan& s) {
        TBmpScan c;
        CreateScan(c, s.Width, s.Height, 24);
        for (int y = 0; y < s.Height; ++y) std::memcpy(c.Rows[size_t(y)], s.Rows[size_t(y)], 3 * size_t(s.Width));
        return c;
    }
    // One channel is enough for the black, white and grey pictures it is used on, since their
    // three channels are equal.
    static int Blue(const TBmpScan& s, TPoint p) { return s.Pixel24(p.X, p.Y)[0]; }
    // Sends the double click event directly, without the first press and release that a real mouse
    // would produce, then a release so that no button stays down. sendEvent works at once and does
    // not take ownership, so an event on the stack is fine.
    static void DoubleClick(QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
        Release(w, p);
    }

    TManualTimeSource* clock = nullptr;
};

TEST_F(NeoPBase, FitsShrinkOnlyInsideTheFrame) {
    auto* v = Add<TNeoPBase>(0, 0, 412, 312);
    auto big = Filled(800, 400, clRed);
    v->AssignBitmap(big.get());
    EXPECT_EQ(v->FrameRect(), (TRect{5, 5, 405, 305}));
    // The area is 400 x 300, so the ratio is the smaller of 400/800 and 300/400, 0.5. The 400 x
    // 200 result is centred with 50 spare rows above: 5 + 50 = 55.
    EXPECT_EQ(v->DisplayRect(), (TRect{5, 55, 405, 255}));
    EXPECT_DOUBLE_EQ(double(v->Ratio()), 0.5);
    auto small = Filled(100, 50, clRed);
    v->AssignBitmap(small.get());
    // A smaller picture is never enlarged: at ratio 1 it is centred at 5 + (400 - 100) / 2 = 155
    // and 5 + (300 - 50) / 2 = 130.
    EXPECT_EQ(v->DisplayRect(), (TRect{155, 130, 255, 180}));
    EXPECT_DOUBLE_EQ(double(v->Ratio()), 1.0);
}

TEST_F(NeoPBase, SettersClampAndCheck) {
    auto* v = Add<TNeoPBase>(0, 0, 200, 200);
    auto* w = Add<TNeoPBase>(0, 0, 200, 200);
    struct {
        // Zero is a valid value and stays, a negative one becomes 1, and 300 falls back to 120
        // instead of stopping at the highest value tested, 254.
        int in, out;
    } fades[] = {{-5, 1}, {300, 120}, {254, 254}, {0, 0}};
    for (auto f : fades) {
        v->SetDXofFade(f.in);
        EXPECT_EQ(v->DXofFade(), f.out) << f.in;
    }
    // A link to the view itself or to a control that is not a picture view is refused and the link
    // stays empty; another view is accepted.
    v->SetLinkPBase(v);
    EXPECT_EQ(v->LinkPBase(), nullptr);
    v->SetLinkPBase(form.get());
    EXPECT_EQ(v->LinkPBase(), nullptr);
    v->SetLinkPBase(w);
    EXPECT_EQ(v->LinkPBase(), w);
}

TEST_F(NeoPBase, MagnifyResetsForAPictureOfAnotherSize) {
    auto* v = Add<TNeoPBase>(0, 0, 200, 200);
    auto a = Filled(300, 300, clRed), b = Filled(200, 100, clBlue);
    v->AssignBitmap(a.get());
    v->SetMagnify(20);
    int changed = 0;
    // 99 can never be the expected result, so a load event that does not come shows up as a
    // failure.
    uint16_t seenAtLoad = 99;
    // Attached after SetMagnify(20), so the single change counted is the reset caused by the new
    // size. That reset must come before the load event, whose handler already reads 0.
    v->OnChangeMagnify = [&](TObject*) { ++changed; };
    v->OnPictLoaded = [&](TObject*, const std::string&, TPictInfo*&, TBmpScan*) { seenAtLoad = v->Magnify(); };
    v->AssignBitmap(b.get());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(v->Magnify(), 0);
    EXPECT_EQ(seenAtLoad, 0);
}

TEST_F(NeoPBase, DoubleClickTogglesFullSizeAtThePointAndDragPans) {
    ShowForm();
    auto* v = Add<TNeoPBase>(0, 0, 212, 212);
    auto pict = Filled(800, 800, clRed);
    v->AssignBitmap(pict.get());
    ASSERT_EQ(v->DisplayRect(), (TRect{5, 5, 205, 205}));
    // 800 pixels are shown in 200, a quarter of the size, so the click at 55 means (55 - 5) * 4 =
    // 200 in the picture.
    DoubleClick(v->Widget(), QPoint(55, 55));  // picture point (200, 200)
    EXPECT_EQ(v->Magnify(), 10);
    // At magnification 10 one picture pixel takes one screen pixel, so the 200 pixel area shows
    // 100 to 300 around the centre of 200.
    EXPECT_EQ(v->SourceRect(), (TRect{100, 100, 300, 300}));
    EXPECT_EQ(v->Zoom().Centre, (TPoint{200, 200}));
    Drag(v->Widget(), QPoint(100, 100), QPoint(80, 70));
    // The picture follows the mouse: a drag by (-20, -30) moves the source rectangle by (+20,
    // +30).
    EXPECT_EQ(v->SourceRect(), (TRect{120, 130, 320, 330}));
    DoubleClick(v->Widget(), QPoint(55, 55));
    EXPECT_EQ(v->Magnify(), 0);
    EXPECT_EQ(v->DisplayRect(), (TRect{5, 5, 205, 205}));

    // a zoomed picture that fits does not move
    auto small = Filled(100, 100, clRed);
    v->AssignBitmap(small.get());
    v->SetMagnify(10);
    const TRect before = v->DisplayRect();
    Drag(v->Widget(), QPoint(100, 100), QPoint(60, 60));
    EXPECT_EQ(v->DisplayRect(), before);
}

TEST_F(NeoPBase, PickReportsPointAndColourOrNothingOutside) {
    ShowForm();
    auto* v = Add<TNeoPBase>(0, 0, 212, 212);
    auto pict = Filled(100, 100, RGBToColor(10, 20, 30));
    v->AssignBitmap(pict.get());
    v->PickPointOnClick = true;
    TPoint pt;
    TColor col = 0;
    v->OnPickPoint = [&](TObject*, TPoint p, TColor c) { pt = p, col = c; };
    // The display starts at 55, so a click at 60 is picture point 5.
    Press(v->Widget(), QPoint(60, 60));  // display (55, 55)-(155, 155)
    Release(v->Widget(), QPoint(60, 60));
    EXPECT_EQ(pt, (TPoint{5, 5}));
    EXPECT_EQ(col, RGBToColor(10, 20, 30));
    // This point is inside the view but beside the picture. The event is still raised, with (-1,
    // -1) and white, a colour the picture does not contain.
    Press(v->Widget(), QPoint(20, 20));
    Release(v->Widget(), QPoint(20, 20));
    EXPECT_EQ(pt, (TPoint{-1, -1}));
    EXPECT_EQ(col, clWhite);
}

TEST_F(NeoPBase, ATransparentPngShowsTheCheckerboardUnderItsClearPixels) {
    ShowForm();
    auto* v = Add<TNeoPBase>(0, 0, 212, 212);
    // Left half clear red, right half opaque blue: the red must not show.
    QImage png(100, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) png.setPixelColor(x, y, x < 50 ? QColor(255, 0, 0, 0) : QColor(0, 0, 255));
    const std::string path = dir / "clear.png";
    ASSERT_TRUE(png.save(QString::fromStdString(path), "PNG"));
    ASSERT_TRUE(v->LoadFile(path));
    ASSERT_EQ(v->DisplayRect(), (TRect{55, 55, 155, 155}));
    const TBmpScan& screen = v->ScreenScan();
    auto colour = [&](int x, int y) {
        const uint8_t* p = screen.Pixel24(x, y);
        return RGBToColor(p[2], p[1], p[0]);
    };
    std::set<TColor> clear;
    for (int y = 55; y < 155; ++y)
        for (int x = 55; x < 105; ++x) clear.insert(colour(x, y));
    // Comparing the whole set demands that both checkerboard colours occur and that nothing else
    // does; a trace of red would add another member.
    EXPECT_EQ(clear, (std::set<TColor>{clWhite, RGBToColor(200, 200, 200)}));
    EXPECT_EQ(colour(130, 100), RGBToColor(0, 0, 255));
    // An opaque picture is drawn as it is.
    auto opaque = Filled(100, 100, clRed);
    v->AssignBitmap(opaque.get());
    // The same spot showed the checkerboard a moment ago, so this also proves that the
    // transparency of the earlier picture is not carried over.
    EXPECT_EQ(colour(60, 60), clRed);
    ASSERT_TRUE(v->LoadFile(path));
    QApplication::processEvents();
    const QString shots = QString(TOVAREL_BINARY_DIR) + "/screenshots";
    // Saving does not create missing folders, so the path is made first.
    QDir().mkpath(shots);
    EXPECT_TRUE(v->Widget()->grab().save(shots + "/picture-view-transparent.png"));
}

TEST_F(NeoPBase, InfoBarNeedsAHundredPixelsAboveItAndStepsTheSummary) {
    ShowForm();
    // 110 - 20 leaves 90 rows for the picture, too few for a bar. At a height of 121 there are
    // 101, and the bar appears on rows 101 to 120, where the click at y = 110 lands.
    auto* v = Add<TNeoPBase>(0, 0, 300, 110);
    v->SetBlackBarType(cblackHT20);
    auto pict = Filled(100, 100, clRed);
    v->AssignBitmap(pict.get());
    EXPECT_FALSE(v->BarShown());
    v->SetBounds(0, 0, 300, 121);
    EXPECT_TRUE(v->BarShown());
    EXPECT_EQ(v->ScreenScan().Height, 101);
    // a click on the bar without a handler steps the summary mode
    Press(v->Widget(), QPoint(150, 110));
    Release(v->Widget(), QPoint(150, 110));
    EXPECT_EQ(v->BarType(), 1);
    // A mode out of range goes back to 0.
    v->SetBarType(9);
    EXPECT_EQ(v->BarType(), 0);
}

TEST_F(NeoPBase, FadeShowsFiveBlendedFramesFortyMillisecondsApart) {
    ShowForm();
    auto* v = Add<TNeoPBase>(0, 0, 212, 212);
    auto black = Filled(200, 200, clBlack), white = Filled(200, 200, clWhite);
    v->AssignBitmap(black.get());
    int loaded = 0;
    v->OnPictLoaded = [&](TObject*, const std::string&, TPictInfo*&, TBmpScan*) { ++loaded; };
    // Set after the black picture is in place, so just the change to white is faded.
    v->EffectNo = CPEFT_FADE;
    v->AssignBitmap(white.get());
    const TPoint mid{106, 106};
    EXPECT_TRUE(v->EffectRunning());
    EXPECT_EQ(Blue(v->ScreenScan(), mid), 0);
    clock->Advance(39);
    // At 39 ms the old picture must still be untouched, as the first blend is due at 40.
    EXPECT_EQ(Blue(v->ScreenScan(), mid), 0);
    for (int want : {1, 52, 103, 154}) {  // L = 2, 53, 104, 155: (255 L) >> 8
        // The first pass adds the one missing millisecond after the 39 already spent; later passes
        // add a full 40.
        clock->Advance(40 - (want == 1 ? 39 : 0));
        EXPECT_EQ(Blue(v->ScreenScan(), mid), want);
        // The load event waits for the end of the transition, so it must not come during the
        // blends.
        EXPECT_EQ(loaded, 0);
    }
    clock->Advance(40);  // L = 206, then the level passes 254: the picture itself
    EXPECT_EQ(Blue(v->ScreenScan(), mid), 255);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(v->EffectRunning());
    // A finished fade has to stop its timer as well, otherwise it would go on ticking with nothing
    // to draw.
    EXPECT_EQ(clock->ActiveTimers(), 0);
}

TEST_F(NeoPBase, EachSlideAndDoorRunsTwentyFramesOfTheTransition) {
    ShowForm();
    auto* v = Add<TNeoPBase>(0, 0, 160, 120);
    // The two shapes leave different borders in the view, so old and new screens differ in the
    // background as well as in colour.
    auto a = Filled(300, 200, clBlue), b = Filled(200, 300, clYellow);
    v->AssignBitmap(b.get());
    // The final screen of b is recorded first, without an effect, to serve as the target for each
    // transition; then a is shown and recorded as the start.
    TBmpScan next = Copy(v->ScreenScan());
    v->AssignBitmap(a.get());
    TBmpScan old = Copy(v->ScreenScan());
    const TPBaseEffectNo kinds[] = {CPEFT_SHIFT_LR,   CPEFT_SHIFT_RL,    CPEFT_SHIFT_TB,   CPEFT_SHIFT_BT,
                                    CPEFT_DOOROPEN_H, CPEFT_DOORCLOSE_H, CPEFT_DOOROPEN_V, CPEFT_DOORCLOSE_V};
    // Numbers that DrawTransitionFrame takes, paired by position with kinds. They are not in
    // sequence: the two horizontal doors are 7 and 9, the vertical ones 8 and 10, so both arrays
    // must be edited together.
    const int kindOf[] = {3, 4, 5, 6, 7, 9, 8, 10};
    for (size_t k = 0; k < std::size(kinds); ++k) {
        SCOPED_TRACE(kindOf[k]);
        // The effect is switched off while a is put back, so each transition starts from the same
        // finished screen.
        v->EffectNo = CPEFT_NONE;
        v->AssignBitmap(a.get());
        int loaded = 0;
        v->OnPictLoaded = [&](TObject*, const std::string&, TPictInfo*&, TBmpScan*) { ++loaded; };
        v->EffectNo = kinds[k];
        v->AssignBitmap(b.get());
        int frames = 0;
        // The limit of 40 keeps a transition that never reports its end from hanging the test; the
        // count of 20 below then fails.
        while (loaded == 0 && frames < 40) {
            clock->Advance(20);
            ++frames;
            if (frames == 10) {  // drawn at 47 %
                TBmpScan want = Copy(old);
                DrawTransitionFrame(old, next, want, kindOf[k], 47, old.Bounds);
                EXPECT_EQ(Bytes(v->ScreenScan()), Bytes(want));
                // Equality with the drawn frame would prove little if that frame were still the
                // old screen or already the new one, so both are ruled out.
                EXPECT_NE(Bytes(v->ScreenScan()), Bytes(old));
                EXPECT_NE(Bytes(v->ScreenScan()), Bytes(next));
            }
        }
        EXPECT_EQ(frames, 20);
        EXPECT_EQ(Bytes(v->ScreenScan()), Bytes(next));
    }
}

TEST_F(NeoPBase, AResizeFinishesATransitionAtOnce) {
    ShowForm();
    auto* v = Add<TNeoPBase>(0, 0, 212, 212);
    auto black = Filled(200, 200, clBlack), white = Filled(200, 200, clWhite);
    v->AssignBitmap(black.get());
    v->EffectNo = CPEFT_FADE;
    v->AssignBitmap(white.get());
    clock->Advance(40);
    // Resized after the first blend, the view must drop the remaining frames and show the full
    // white, 255, at the new size.
    v->SetBounds(0, 0, 300, 212);
    EXPECT_FALSE(v->EffectRunning());
    EXPECT_EQ(Blue(v->ScreenScan(), TPoint{150, 106}), 255);
}

TEST_F(NeoPBase, HighlightExchangesBlackAndWhiteAndBlinksEvery800Ms) {
    ShowForm();
    auto* v = Add<TNeoPBase>(0, 0, 112, 112);
    auto pict = Filled(100, 100, RGBToColor(128, 128, 128));
    // Ten white pixels here and one at (50, 50) make 11 white, and ten black make 10, out of 100 *
    // 100 = 10000. The unequal counts reveal swapped arguments.
    for (int x = 0; x < 10; ++x) pict->SetPixelColor(x, 0, clWhite), pict->SetPixelColor(x, 99, clBlack);
    pict->SetPixelColor(50, 50, clWhite);
    v->AssignBitmap(pict.get());
    int high = -1, black = -1, pixels = -1;
    v->OnHighlight = [&](TObject*, int h, int b, int p) { high = h, black = b, pixels = p; };
    v->SetEnableHighlight(true);
    EXPECT_EQ(high, 11);
    EXPECT_EQ(black, 10);
    EXPECT_EQ(pixels, 10000);
    const TPoint white{55, 55};  // picture (50, 50) at display (5, 5)
    // White turns black as soon as highlighting is enabled, before the clock moves.
    EXPECT_EQ(Blue(v->ScreenScan(), white), 0);
    ASSERT_TRUE(v->EffectRunning());
    clock->Advance(800);
    // The first tick still shows the exchanged colours; the original appears on the second, at
    // 1600 ms, and the exchange returns on the third.
    EXPECT_EQ(Blue(v->ScreenScan(), white), 0);
    clock->Advance(800);
    EXPECT_EQ(Blue(v->ScreenScan(), white), 255);
    clock->Advance(800);
    EXPECT_EQ(Blue(v->ScreenScan(), white), 0);
    v->SetEnableHighlight(false);
    EXPECT_FALSE(v->EffectRunning());
    // Switching off must restore the original pixel, whichever phase the blinking was in; here it
    // was the exchanged one.
    EXPECT_EQ(Blue(v->ScreenScan(), white), 255);

    // nothing pure black or white: no blinking
    auto grey = Filled(100, 100, RGBToColor(128, 128, 128));
    v->AssignBitmap(grey.get());
    v->SetEnableHighlight(true);
    // The counts are still reported when both are zero, replacing the earlier 11 and 10, but no
    // timer is started.
    EXPECT_EQ(high + black, 0);
    EXPECT_FALSE(v->EffectRunning());
}

TEST_F(NeoPBase, ViewOnTheParentsCanvasFadesByDefault) {
    ShowForm();
    auto* v = Add<TMyPBase>(0, 0, 212, 212);
    EXPECT_EQ(v->EffectNo, CPEFT_FADE);
    v->SetDXofFade(200);  // the fixed step holds here
    auto black = Filled(200, 200, clBlack), white = Filled(200, 200, clWhite);
    v->AssignBitmap(black.get());
    int loaded = 0;
    v->OnPictLoaded = [&](TObject*, const std::string&, TPictInfo*&, TBmpScan*) { ++loaded; };
    v->AssignBitmap(white.get());
    int ticks = 0;
    while (loaded == 0 && ticks < 20) clock->Advance(40), ++ticks;
    // Five ticks of 40 ms match the fade of TNeoPBase above, so the value passed to SetDXofFade
    // does not alter the length.
    EXPECT_EQ(ticks, 5);
}

TEST_F(NeoPBase, ViewOnTheParentsCanvasShowsTheSummaryForEveryBarMode) {
    ShowForm();
    auto* v = Add<TMyPBase>(0, 0, 300, 200);
    v->SetEnableBotInfo(true);
    UPictInfo own = NewPictInfo();
    // LoadFileInfo is given a plain pointer variable while own keeps the ownership of the record.
    TPictInfo* rec = own.get();
    ASSERT_TRUE(v->LoadFileInfo(Picture(300, 200, "bar.jpg"), rec));
    EXPECT_TRUE(v->BarShown());
    ExifRecDt texts;
    PictInfoToExifRecDt(*rec, texts);
    // The expected line is built from the loaded record by the summary function for mode 0, so
    // nothing about the file has to be written into the test.
    const std::string summary0 = PictInfoSummary(*rec, texts, 0);
    EXPECT_EQ(v->BarLine(), summary0);
    // Mode 3 is set first so that the fall from 9 back to 0 is a real change of mode and text.
    v->SetBarType(3);
    v->SetBarType(9);
    EXPECT_EQ(v->BarType(), 0);
    EXPECT_EQ(v->BarLine(), summary0);
    v->SetEnableBotInfo(false);
    EXPECT_FALSE(v->BarShown());
}

TEST_F(NeoPBase, ViewOnTheParentsCanvasPicksWhileHovering) {
    ShowForm();
    auto* v = Add<TMyPBase>(0, 0, 212, 212);
    auto pict = Filled(100, 100, RGBToColor(10, 20, 30));
    // Views of this class fade by default, which would leave the old screen up until the clock
    // moves; the flag shows the picture at once. It is set again before the second picture.
    v->NoEffectOnce = true;
    v->AssignBitmap(pict.get());
    std::vector<TPoint> points;
    TColor col = 0;
    v->OnPickPoint = [&](TObject*, TPoint p, TColor c) { points.push_back(p), col = c; };
    // No button is held: here moving the mouse is enough to pick, and each move must report one
    // point, including the one outside the picture.
    Move(v->Widget(), QPoint(60, 60), Qt::NoModifier, Qt::NoButton);
    Move(v->Widget(), QPoint(20, 20), Qt::NoModifier, Qt::NoButton);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (TPoint{5, 5}));
    EXPECT_EQ(points[1], (TPoint{-1, -1}));
    EXPECT_EQ(col, clWhite);
    // the plain view raises no magnification event and keeps it for another size
    int changed = 0;
    v->OnChangeMagnify = [&](TObject*) { ++changed; };
    v->SetMagnify(20);
    auto other = Filled(50, 80, clRed);
    v->NoEffectOnce = true;
    v->AssignBitmap(other.get());
    // TNeoPBase resets to 0 and raises one event in the same situation, so code shared by both
    // classes has to keep this difference.
    EXPECT_EQ(v->Magnify(), 20);
    EXPECT_EQ(changed, 0);
}

}  // namespace
