// The picture control's published picture, its painting without one and its accelerator.
#include "ViewFixture.h"
#include "pictureview/qt/MacGraphic.h"
#include "platform/vcl/Canvas.h"

namespace {
class MacGraphic : public ViewTest {};

// Opens the protected steps that the platform reaches only through keys and painting.
class TOpenGraphic : public TMacGraphic {
public:
    using TMacGraphic::DoAccelerator;
    using TMacGraphic::EnsurePictBitmap;
    using TMacGraphic::TMacGraphic;
    int Rebuilds = 0;

protected:
    void RebuildFromPicture() override {
        ++Rebuilds;
        TMacGraphic::RebuildFromPicture();
    }
};

int Lightness(QColor c) { return c.red() + c.green() + c.blue(); }

TEST_F(MacGraphic, PictureIsACopyAndFeedsTheDisplayBitmapLazily) {
    auto* g = Add<TOpenGraphic>(0, 0, 100, 100);
    EXPECT_EQ(g->Picture().Graphic(), nullptr);
    TPicture source(Filled(40, 30, clRed));
    g->SetPicture(&source);
    ASSERT_NE(g->PictBitmap(), nullptr);
    EXPECT_EQ(g->PictRect(), (TRect{0, 0, 40, 30}));
    EXPECT_EQ(g->PictBitmap()->BitCount(), 24);
    // the control keeps a copy: the caller's graphic may go
    EXPECT_NE(g->Picture().Graphic(), source.Graphic());
    source.SetGraphic(nullptr);
    EXPECT_EQ(g->Picture().Width(), 40);
    // a display copy that is gone is made again from the picture before painting
    g->AssignGraphic(nullptr);
    EXPECT_EQ(g->PictBitmap(), nullptr);
    const int before = g->Rebuilds;
    g->EnsurePictBitmap();
    EXPECT_EQ(g->Rebuilds, before + 1);
    ASSERT_NE(g->PictBitmap(), nullptr);
    EXPECT_EQ(TColor(g->PictBitmap()->PixelColor(5, 5)), clRed);
    // with a display copy present nothing is rebuilt
    g->EnsurePictBitmap();
    EXPECT_EQ(g->Rebuilds, before + 1);
    // an empty picture clears nothing that is shown
    g->SetPicture(nullptr);
    EXPECT_EQ(g->Picture().Graphic(), nullptr);
    EXPECT_NE(g->PictBitmap(), nullptr);
}

TEST_F(MacGraphic, WithoutAPictureAButtonFaceIsDrawnRaisedOrPushed) {
    auto* g = Add<TMacGraphic>(0, 0, 100, 60);
    const QImage up = g->Widget()->grab().toImage();
    // raised: light top-left edge, dark bottom-right edge, face inside
    EXPECT_GT(Lightness(up.pixelColor(0, 0)), Lightness(up.pixelColor(99, 59)));
    EXPECT_NE(up.pixelColor(0, 0), up.pixelColor(50, 30));
    ShowForm();
    QTest::mousePress(g->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    ASSERT_TRUE(g->MouseCapture());
    const QImage down = g->Widget()->grab().toImage();
    QTest::mouseRelease(g->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    EXPECT_LT(Lightness(down.pixelColor(0, 0)), Lightness(down.pixelColor(99, 59)));
    // with a picture the face is gone
    auto pict = Filled(100, 60, clBlue);
    g->AssignGraphic(pict.get());
    EXPECT_EQ(g->Widget()->grab().toImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(MacGraphic, PaintToCanvasDrawsThePictureAtTheOffset) {
    auto* g = Add<TMacGraphic>(0, 0, 20, 10);
    auto pict = Filled(20, 10, clRed);
    g->AssignGraphic(pict.get());
    g->SetPictureAlign(TAlignPicture{});
    QImage target(60, 40, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        TCanvas canvas(&target);
        g->PaintToCanvas(canvas, 30, 25);
    }
    EXPECT_EQ(target.pixelColor(30, 25), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(49, 34), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(29, 25), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(50, 35), QColor(Qt::white));
}

TEST_F(MacGraphic, AcceleratorClicksOnlyAShownControlWithThatCharacter) {
    auto* g = Add<TOpenGraphic>(0, 0, 100, 40);
    int clicks = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    g->SetCaption("&Go");
    EXPECT_FALSE(g->DoAccelerator(U'g'));  // the form is not showing
    ShowForm();
    struct Case {
        char32_t Key;
        bool Used;
    } cases[] = {{U'g', true}, {U'G', true}, {U'o', false}, {U'&', false}};
    for (const Case& c : cases) {
        const int before = clicks;
        EXPECT_EQ(g->DoAccelerator(c.Key), c.Used) << char(c.Key);
        EXPECT_EQ(clicks, before + (c.Used ? 1 : 0));
    }
    g->SetCaption("A&&B");  // a doubled "&" is no accelerator
    EXPECT_FALSE(g->DoAccelerator(U'b'));
    g->SetCaption("&Go");
    g->Hide();
    EXPECT_FALSE(g->DoAccelerator(U'g'));
}

TEST_F(MacGraphic, AltWithTheAcceleratorReachesTheControlOnlyWithKeysEnabled) {
    auto* g = Add<TMacGraphic>(0, 0, 100, 40);
    int clicks = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    g->SetCaption("&Go");
    ShowForm();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks, 0);
    g->KeyEnabled = true;
    QTest::keyClick(form.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
