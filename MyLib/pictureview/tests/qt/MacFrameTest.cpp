// The framed thumbnail and the picture control's keys and alignment.
#include "pictureview/qt/MacFrame.h"
#include "pictureview/qt/MacGraphic.h"
#include "ViewFixture.h"
#include "platform/vcl/Canvas.h"

namespace {
// Opens the hooks the platform reaches through keys, the mouse and painting.
class TOpenFrame : public TMacFrame {
public:
    using TMacFrame::DoAccelerator;
    using TMacFrame::TMacFrame;
    // Hook calls in the order they arrive. Paints can come at any point between the mouse steps.
    std::vector<std::string> Steps;

protected:
    void PaintSelf() override {
        Steps.push_back("paint");
        TMacFrame::PaintSelf();
    }
    // The mouse hooks only log and do not call TMacFrame, whereas PaintSelf logs and then paints
    // as usual.
    void DoMouseDown(TMouseButton, TShiftState, int x, int y) override { Steps.push_back("down " + Xy(x, y)); }
    void DoMouseUp(TMouseButton, TShiftState, int x, int y) override { Steps.push_back("up " + Xy(x, y)); }
    static std::string Xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

class MacFrame : public ViewTest {
protected:
    // Reads the frame bitmap itself, so the form need not be shown or painted.
    static TColor At(const TMacFrame* f, int x, int y) { return TColor(f->FrameScan().Bitmap->PixelColor(x, y)); }
};

TEST_F(MacFrame, PictureShrinksIntoTheMarginsCentred) {
    auto* f = Add<TMacFrame>(0, 0, 58, 40);
    f->SetYohakuH(2);
    f->SetYohakuV(2);
    auto big = Filled(640, 480, clRed);
    f->ShowBitmap(big.get());
    // The margins leave 54 x 36. The height limits 640 x 480 to 48 x 36, which starts at x = 2 +
    // (54 - 48) / 2 = 5.
    EXPECT_EQ(f->InnerRect(), (TRect{2, 2, 56, 38}));
    // a 48 x 36 box from (5, 2)
    EXPECT_EQ(At(f, 5, 2), clRed);
    EXPECT_EQ(At(f, 52, 37), clRed);
    EXPECT_NE(At(f, 4, 20), clRed);
    EXPECT_NE(At(f, 53, 20), clRed);

    auto small = Filled(20, 10, clBlue);
    f->ShowBitmap(small.get());
    // A picture that fits is not enlarged: 20 x 10 starts at 2 + (54 - 20) / 2 = 19 and 2 + (36 -
    // 10) / 2 = 15, and ends at (38, 24).
    EXPECT_EQ(At(f, 19, 15), clBlue);
    EXPECT_EQ(At(f, 38, 24), clBlue);
    EXPECT_NE(At(f, 18, 15), clBlue);
    EXPECT_NE(At(f, 39, 24), clBlue);
}

TEST_F(MacFrame, ColourSwatchSmallAndLarge) {
    auto* small = Add<TMacFrame>(0, 0, 60, 60);
    small->SetColor(clGreen);
    small->SetShowColor(true);
    EXPECT_EQ(At(small, 30, 30), clGreen);  // the 64-pixel card scaled into 60 x 60

    auto* large = Add<TMacFrame>(0, 0, 100, 70);
    large->SetColor(clBlue);
    large->SetShowColor(true);
    EXPECT_EQ(At(large, 11, 11), clBlue);
    // Mirrors (11, 11): both points leave 11 pixels to the nearest edges of the 100 x 70 frame.
    EXPECT_EQ(At(large, 88, 58), clBlue);
    EXPECT_NE(At(large, 5, 5), clBlue);
}

TEST_F(MacFrame, MarginChangeWaitsForTheNextPicture) {
    auto* f = Add<TMacFrame>(0, 0, 100, 70);
    auto pict = Filled(300, 300, clRed);
    f->ShowBitmap(pict.get());
    const TColor before = At(f, 25, 35);
    f->SetYohakuH(30);
    // InnerRect follows the new margin at once, while the bitmap keeps the old layout until
    // ShowBitmap runs again.
    EXPECT_EQ(f->InnerRect(), (TRect{30, 10, 70, 60}));
    EXPECT_EQ(At(f, 25, 35), before);
    f->ShowBitmap(pict.get());
    // The inner area is now 40 x 50, so the square picture becomes 40 x 40 from x = 30, and column
    // 25 falls into the margin.
    EXPECT_NE(At(f, 25, 35), clRed);
    EXPECT_EQ(At(f, 50, 35), clRed);
}

TEST_F(MacFrame, EnterAndEscapeReachTheEventOnlyAsAllowed) {
    ShowForm();
    auto* g = Add<TMacGraphic>(0, 0, 100, 100);
    std::vector<int> keys;
    g->OnKeyPressed = [&](TObject*, std::uint16_t k) { keys.push_back(k); };
    g->KeyEnabled = true;
    g->SetTabStop(true);
    g->SetFocus();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(keys.empty());  // cancelling is off
    g->CancelEnabled = true;
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QTest::keyClick(form.get(), Qt::Key_Return);
    // Escape is 27 and Return 13. The first Escape is missing because it was dropped, not held
    // back until cancelling was allowed.
    EXPECT_EQ(keys, (std::vector<int>{27, 13}));
}

TEST_F(MacFrame, GraphicAlignmentShrinksOnlyWhenAsked) {
    auto* g = Add<TMacGraphic>(0, 0, 200, 100);
    auto small = Filled(50, 20, clRed);
    g->AssignGraphic(small.get());
    // This mode may shrink a picture but not enlarge it, so 50 x 20 keeps its size in the 200 x
    // 100 control.
    g->SetPictureAlign(TAlignPicture{mgpScaleNoLarge});
    QImage shot = g->Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::red));  // 1:1 at the corner
    g->SetPictureAlign(TAlignPicture{mgpScaleNoLarge, mgpCenter});
    shot = g->Widget()->grab().toImage();
    EXPECT_NE(shot.pixelColor(0, 0), QColor(Qt::red));
    // Centred, the picture covers columns 75 to 124 and rows 40 to 59.
    EXPECT_EQ(shot.pixelColor(100, 50), QColor(Qt::red));
    g->SetLanguage(90);
    g->Hint_US = "us", g->Hint_JP = "jp";
    g->SetLanguage(5);
    // Language 5 selects Hint_US and 0 selects Hint_JP; the hint is read after SetLanguage has
    // run.
    EXPECT_EQ(g->Hint(), "us");
    g->SetLanguage(0);
    EXPECT_EQ(g->Hint(), "jp");
}

TEST_F(MacFrame, GraphicLoadsFittedAndKeepsTheFileSize) {
    auto* g = Add<TMacGraphic>(0, 0, 400, 400);
    g->SetLoadPictSize(Lpt_ControlSize);
    const std::string path = Picture(800, 600);
    ASSERT_TRUE(g->LoadFromFile(path));
    // 800 x 600 is halved to fit the 400 x 400 control, while PictRect goes on giving the size in
    // the file.
    EXPECT_EQ(g->PictBitmap()->Width(), 400);
    EXPECT_EQ(g->PictBitmap()->Height(), 300);
    EXPECT_EQ(g->PictRect(), (TRect{0, 0, 800, 600}));
    EXPECT_EQ(g->PictFileName(), path);
    // a missing file leaves the shown picture as it was
    EXPECT_FALSE(g->LoadFromFile(dir / "missing.jpg"));
    EXPECT_FALSE(g->LoadFromFile(""));
    EXPECT_EQ(g->PictBitmap()->Width(), 400);
    // The new load size is checked after loading the file again, which brings back the full 800.
    g->SetLoadPictSize(Lpt_ImageSize);
    ASSERT_TRUE(g->LoadFromFile(path));
    EXPECT_EQ(g->PictBitmap()->Width(), 800);
}

TEST_F(MacFrame, PaintsTheFrameBitmapThroughItsOwnStepAndAtAnOffset) {
    auto* f = Add<TOpenFrame>(0, 0, 58, 40);
    f->SetYohakuH(2);
    f->SetYohakuV(2);
    // Exactly the area inside the margins, 58 - 4 by 40 - 4, so red starts at (2, 2) without any
    // scaling.
    auto pict = Filled(54, 36, clRed);
    f->ShowBitmap(pict.get());
    // The control's paint goes through PaintSelf and copies the frame bitmap.
    const QImage shot = f->Widget()->grab().toImage();
    EXPECT_NE(std::find(f->Steps.begin(), f->Steps.end(), "paint"), f->Steps.end());
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(0, 0), QColor(Qt::red));
    // Painted into another canvas at (30, 25): the same picture, moved.
    QImage target(120, 90, QImage::Format_RGB32);
    target.fill(Qt::blue);
    {
        TCanvas canvas(&target);
        f->PaintToCanvas(canvas, 30, 25);
    }
    EXPECT_EQ(target.pixelColor(30 + 20, 25 + 20), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(30 + 2, 25 + 2), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(29, 24), QColor(Qt::blue));
    // The first pixel beyond the lower right corner of the 58 x 40 frame, which must stay
    // untouched just like (29, 24) before the upper left one.
    EXPECT_EQ(target.pixelColor(30 + 58, 25 + 40), QColor(Qt::blue));
    // Without a frame bitmap nothing is drawn.
    f->FreeFrameBitmap();
    QImage empty(60, 40, QImage::Format_RGB32);
    empty.fill(Qt::blue);
    {
        TCanvas canvas(&empty);
        f->PaintAt(canvas, 0, 0);
    }
    EXPECT_EQ(empty.pixelColor(20, 20), QColor(Qt::blue));
}

TEST_F(MacFrame, AcceleratorAndMouseReachTheFramesHooks) {
    auto* f = Add<TOpenFrame>(0, 0, 100, 70);
    int clicks = 0;
    f->OnClick = [&](TObject*) { ++clicks; };
    f->SetCaption("&Frame");
    // The frame's accelerator is the picture control's (tested there as a table): it clicks the frame.
    EXPECT_FALSE(f->DoAccelerator(U'f'));  // the form is not showing
    ShowForm();
    EXPECT_TRUE(f->DoAccelerator(U'f'));
    EXPECT_EQ(clicks, 1);
    // Alt with the accelerator: only while keys are enabled.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The direct call above has already clicked once, so the key presses are measured against this
    // count.
    const int before = clicks;
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(clicks, before);
    f->KeyEnabled = true;
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(clicks, before + 1);
    // Showing the form and the earlier keys may have logged steps already; the list should hold
    // this press and release.
    f->Steps.clear();
    QTest::mousePress(f->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    QTest::mouseRelease(f->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    std::vector<std::string> mouse;
    // Repaints between press and release depend on the platform, so they are left out before the
    // order is compared.
    for (const std::string& s : f->Steps)
        if (s != "paint") mouse.push_back(s);
    EXPECT_EQ(mouse, (std::vector<std::string>{"down 10,12", "up 10,12"}));
}

}  // namespace
