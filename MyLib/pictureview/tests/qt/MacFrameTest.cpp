// The framed thumbnail and the picture control's keys and alignment.
#include "pictureview/qt/MacFrame.h"
#include "pictureview/qt/MacGraphic.h"
#include "ViewFixture.h"

namespace {
class MacFrame : public ViewTest {
protected:
    static TColor At(const TMacFrame* f, int x, int y) { return TColor(f->FrameScan().Bitmap->PixelColor(x, y)); }
};
}  // namespace

TEST_F(MacFrame, PictureShrinksIntoTheMarginsCentred) {
    auto* f = Add<TMacFrame>(0, 0, 58, 40);
    f->SetYohakuH(2);
    f->SetYohakuV(2);
    auto big = Filled(640, 480, clRed);
    f->ShowBitmap(big.get());
    EXPECT_EQ(f->InnerRect(), (TRect{2, 2, 56, 38}));
    // a 48 x 36 box from (5, 2)
    EXPECT_EQ(At(f, 5, 2), clRed);
    EXPECT_EQ(At(f, 52, 37), clRed);
    EXPECT_NE(At(f, 4, 20), clRed);
    EXPECT_NE(At(f, 53, 20), clRed);

    auto small = Filled(20, 10, clBlue);
    f->ShowBitmap(small.get());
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
    EXPECT_EQ(At(large, 88, 58), clBlue);
    EXPECT_NE(At(large, 5, 5), clBlue);
}

TEST_F(MacFrame, MarginChangeWaitsForTheNextPicture) {
    auto* f = Add<TMacFrame>(0, 0, 100, 70);
    auto pict = Filled(300, 300, clRed);
    f->ShowBitmap(pict.get());
    const TColor before = At(f, 25, 35);
    f->SetYohakuH(30);
    EXPECT_EQ(f->InnerRect(), (TRect{30, 10, 70, 60}));
    EXPECT_EQ(At(f, 25, 35), before);
    f->ShowBitmap(pict.get());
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
    EXPECT_EQ(keys, (std::vector<int>{27, 13}));
}

TEST_F(MacFrame, GraphicAlignmentShrinksOnlyWhenAsked) {
    auto* g = Add<TMacGraphic>(0, 0, 200, 100);
    auto small = Filled(50, 20, clRed);
    g->AssignGraphic(small.get());
    g->SetPictureAlign(TAlignPicture{mgpScaleNoLarge});
    QImage shot = g->Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::red));  // 1:1 at the corner
    g->SetPictureAlign(TAlignPicture{mgpScaleNoLarge, mgpCenter});
    shot = g->Widget()->grab().toImage();
    EXPECT_NE(shot.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(100, 50), QColor(Qt::red));
    g->SetLanguage(90);
    g->Hint_US = "us", g->Hint_JP = "jp";
    g->SetLanguage(5);
    EXPECT_EQ(g->Hint(), "us");
    g->SetLanguage(0);
    EXPECT_EQ(g->Hint(), "jp");
}

TEST_F(MacFrame, GraphicLoadsFittedAndKeepsTheFileSize) {
    auto* g = Add<TMacGraphic>(0, 0, 400, 400);
    g->SetLoadPictSize(Lpt_ControlSize);
    const std::string path = Picture(800, 600);
    ASSERT_TRUE(g->LoadFromFile(path));
    EXPECT_EQ(g->PictBitmap()->Width(), 400);
    EXPECT_EQ(g->PictBitmap()->Height(), 300);
    EXPECT_EQ(g->PictRect(), (TRect{0, 0, 800, 600}));
    EXPECT_EQ(g->PictFileName(), path);
    // a missing file leaves the shown picture as it was
    EXPECT_FALSE(g->LoadFromFile(dir / "missing.jpg"));
    EXPECT_FALSE(g->LoadFromFile(""));
    EXPECT_EQ(g->PictBitmap()->Width(), 400);
    g->SetLoadPictSize(Lpt_ImageSize);
    ASSERT_TRUE(g->LoadFromFile(path));
    EXPECT_EQ(g->PictBitmap()->Width(), 800);
}
