// Around the canvas's picture: the mask over white, the blinking highlights,
// the histogram, the date box, the frame-only layouts and the panel mode.
#include <QDir>
#include <QWidget>

#include "CanvasFixture.h"
#include "imaging/core/PictureSave.h"
#include "pictureview/core/DateBox.h"
#include "pictureview/qt/MacPict.h"

namespace {

// Adds a clock moved by hand to the canvas fixture, so that blinking goes forward by exact steps,
// and a test picture whose white and black pixels can be counted.
class MacPictOverlays : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // Done before a test body runs, so each canvas made there already finds the manual clock.
        clock = UseManualClock();
    }
    // A 200 x 100 PNG: the upper half pure white, the lower half grey 100,
    // a pure black square in the middle of the lower half.
    std::string Sky() {
        TDibBitmap b(200, 100, 24);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                b.SetPixelColor(x, y, y < 50 ? 0xFFFFFFu : (x >= 90 && x < 110 && y >= 65 && y < 85) ? 0u : 0x646464u);
        const std::string path = dir / "sky.png";
        // PNG keeps pure white and pure black exact; the counts in the blinking test need that.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(SaveBitmapPng(&b, path, clBlack, false));
        return path;
    }
    TMacPict* Load(const std::string& file) {
        auto* c = Add<TMacPict>(0, 0, 400, 300);
        // The fixture's list owns the record, so the canvas's pointer to it outlives this call. A
        // growing list moves the owners, not the records. Each call makes another canvas of the
        // same size.
        records.push_back(NewPictInfo());
        TPictInfo* p = records.back().get();
        EXPECT_EQ(c->LoadPicture(file, 0, p), 1);
        return c;
    }
    // The composed view, to be looked at.
    static void SaveView(TMacPict* c, const char* name) {
        // The macro and the text are joined by the compiler, since QStringLiteral takes nothing
        // but a literal.
        const QString out = QStringLiteral(TOVAREL_BINARY_DIR "/screenshots");
        QDir().mkpath(out);
        SaveBitmapPng(c->ViewBitmap(), (out + "/canvas-" + name + ".png").toStdString(), clBlack, false);
    }
    // What the control shows at (x, y), painted.
    static QRgb Shown(TMacPict* c, int x, int y) { return c->Widget()->grab().toImage().pixel(x, y) & 0xFFFFFF; }
    TManualTimeSource* clock = nullptr;
};

TEST_F(MacPictOverlays, WhiteSkyBlinksBlackEveryOtherPhase) {
    ShowForm();
    auto* c = Load(Sky());
    // Drawn 1:1 at (100, 100): sky at (150, 120), the black square at (200, 175).
    ASSERT_EQ(c->PictDest(), (TRect{100, 100, 300, 200}));
    c->SetClipHighLight(true);
    // The upper half is 10000 white pixels and the square 400 black ones; the grey counts as
    // neither.
    EXPECT_EQ(c->HighLightCount(), 200 * 50);
    EXPECT_EQ(c->BlackCount(), 20 * 20);
    // The unmarked view first, then the marked one, alternately.
    EXPECT_EQ(Shown(c, 150, 120), 0xFFFFFFu);
    // Shown() paints the widget and cuts off the alpha byte. It has red in the high byte where
    // PixelColor() has it in the low one; the greys compared here read the same both ways.
    EXPECT_EQ(Shown(c, 200, 175), 0u);
    clock->Advance(500);
    EXPECT_EQ(Shown(c, 150, 120), 0u);
    EXPECT_EQ(Shown(c, 200, 175), 0xFFFFFFu);
    // Marking swaps pure white and pure black and leaves the grey alone.
    EXPECT_EQ(Shown(c, 150, 180), 0x646464u);
    clock->Advance(500);
    EXPECT_EQ(Shown(c, 150, 120), 0xFFFFFFu);
    // Held while the button is down.
    Press(c->Widget(), QPoint(150, 120));
    clock->Advance(1000);
    EXPECT_FALSE(c->BlinkAlternate());
    Release(c->Widget(), QPoint(150, 120));
    clock->Advance(500);
    // The phase goes on with the first 500 after the release.
    EXPECT_TRUE(c->BlinkAlternate());
    // Off: the picture is itself again and nothing blinks.
    c->SetClipHighLight(false);
    // (50, 20) in the picture is (150, 120) on the control.
    EXPECT_EQ(c->PictBitmap()->PixelColor(50, 20), 0xFFFFFFu);
    clock->Advance(500);
    // Two steps of 500 cover both phases.
    EXPECT_EQ(Shown(c, 150, 120), 0xFFFFFFu);
    clock->Advance(500);
    EXPECT_EQ(Shown(c, 150, 120), 0xFFFFFFu);
}

TEST_F(MacPictOverlays, NewPictureIsMarkedWhileBlinkingIsOn) {
    ShowForm();
    auto* c = Load(Sky());
    c->SetClipHighLight(true);
    TPictInfo* p = nullptr;
    ASSERT_EQ(c->LoadPicture(Sky(), 0, p), 1);
    // While blinking is on, the picture bitmap itself holds the marked version, so a reader of its
    // pixels gets black for white sky. The plain version is seen in the other phase of the view.
    EXPECT_EQ(c->PictBitmap()->PixelColor(50, 20), 0u);
    clock->Advance(500);
    EXPECT_EQ(Shown(c, 150, 120), 0u);
}

TEST_F(MacPictOverlays, MaskShowsThePictureOverWhite) {
    // Mask columns: black, grey 128, white.
    TDibBitmap mask(3, 1, 24);
    mask.SetPixelColor(0, 0, 0);
    mask.SetPixelColor(1, 0, 0x808080);
    mask.SetPixelColor(2, 0, 0xFFFFFF);
    struct Case {
        bool invert;
        uint32_t left, middle, right;
    };
    // The grey sky below is 100: (100 x 128 + 255 x 127) shr 8 = 176.
    for (const Case& k : {Case{false, 0xFFFFFF, 0xB0B0B0, 0x646464}, Case{true, 0x646464, 0xB0B0B0, 0xFFFFFF}}) {
        auto* c = Load(Sky());
        c->MaskEnabled = true;
        c->MaskInvert = k.invert;
        // The settings come before the mask, so that they are in force when SetPictMask() applies
        // it.
        c->HighSpeedMask = true;  // nearest: three plain columns
        c->SetPictMask(&mask);
        ASSERT_TRUE(c->MaskScan().Bitmap);
        // The 3 x 1 mask is stretched to the picture, which makes each column about 67 pixels
        // wide: x = 10, 100 and 190 fall into the first, second and third.
        EXPECT_EQ(c->MaskScan().Bitmap->Width(), 200);
        const TDibBitmap* b = c->PictBitmap();
        EXPECT_EQ(b->PixelColor(10, 60), k.left) << k.invert;
        // y = 90 is below the black square, which ends at 84. An inverted 128 is 127 and would
        // give (100 x 127 + 255 x 128) shr 8 = 177, so a small tolerance lets both rounds use one
        // value.
        EXPECT_NEAR(int(b->PixelColor(100, 90) & 0xFF), int(k.middle & 0xFF), 2) << k.invert;
        EXPECT_EQ(b->PixelColor(190, 60), k.right) << k.invert;
        // Shown in the view too.
        EXPECT_EQ(c->ViewBitmap()->PixelColor(110, 160), k.left) << k.invert;
    }
    auto* c = Load(Sky());
    c->MaskEnabled = true;
    c->SetPictMask(&mask);
    c->SetPictMask(nullptr);
    // The black mask column had turned this spot white; without the mask the grey is back.
    EXPECT_EQ(c->PictBitmap()->PixelColor(10, 60), 0x646464u);
}

TEST_F(MacPictOverlays, HistogramInACornerOnlyWhereItFits) {
    auto* c = Load(Picture(800, 600));
    c->SetHistGramType(CHT_WHITE);
    EXPECT_EQ(c->HistGram(), nullptr);  // off
    const uint32_t before = c->ViewBitmap()->PixelColor(20, 20);
    c->SetHistGramOn(true);
    ASSERT_NE(c->HistGram(), nullptr);
    c->SetHistSize(0);  // 120 x 80
    ASSERT_TRUE(c->HistGram()->Bitmap.Bitmap);
    EXPECT_EQ(c->HistGram()->Bitmap.Bitmap->Width(), 120);
    // Top left, 8 pixels in: blended over the picture.
    EXPECT_NE(c->ViewBitmap()->PixelColor(20, 20), before);
    c->SetHistAtWhere(CHT_BOTRIGHT);
    // The view is composed afresh at each change, so the old corner shows the bare picture again.
    EXPECT_EQ(c->ViewBitmap()->PixelColor(20, 20), before);
    // Four panels side by side are 480 wide: nothing is drawn.
    c->SetHistGramType(CHT_ALL);
    ASSERT_NE(c->HistGram(), nullptr);
    // The histogram is still built when it is too wide for the 400 pixel view; just the drawing is
    // left out.
    EXPECT_EQ(c->HistGram()->Bitmap.Bitmap->Width(), 480);
    // The same picture without a histogram, as the reference for single pixels.
    TMacPict* plain = Load(Picture(800, 600, "q.jpg"));
    for (int x = 0; x < 400; x += 7)
        for (int y = 0; y < 300; y += 7)
            ASSERT_EQ(c->ViewBitmap()->PixelColor(x, y), plain->ViewBitmap()->PixelColor(x, y)) << x << "," << y;
    // Three stacked fit: 120 x 240.
    c->SetHistGramType(CHT_RGB);
    c->SetHistVertical(true);
    // 3 x 80 = 240. Starting 8 pixels down it ends at 248, so y = 230 is covered and y = 260 is
    // not.
    EXPECT_EQ(c->HistGram()->Bitmap.Bitmap->Height(), 240);
    c->SetHistAtWhere(CHT_TOPLEFT);
    EXPECT_NE(c->ViewBitmap()->PixelColor(20, 20), before);
    EXPECT_NE(c->ViewBitmap()->PixelColor(20, 230), plain->ViewBitmap()->PixelColor(20, 230));
    SaveView(c, "histogram");
    EXPECT_EQ(c->ViewBitmap()->PixelColor(20, 260), plain->ViewBitmap()->PixelColor(20, 260));
}

TEST_F(MacPictOverlays, DateBoxTintedInTheBottomRightCorner) {
    auto* c = Load(Picture(800, 600));
    c->SetShowDateFrame(5);
    // A value above the range is brought down to 2.
    EXPECT_EQ(c->ShowDateFrame(), 2);
    const TRect box = DateBoxRect(c->ViewRect(), 2);
    // The box reaches 3 pixels below the 300 high view, which is why the pixel loop further down
    // stops at 300.
    EXPECT_EQ(box, (TRect{272, 267, 382, 303}));
    auto plainAt = [&](int x, int y) {
        TMacPict* plain = Load(Picture(800, 600, "plain.jpg"));
        return plain->ViewBitmap()->PixelColor(x, y);
    };
    const uint32_t under = plainAt(box.Right - 3, box.Top + 2);
    // No tint at 50 or less.
    c->ShowDateAlpha = 50;
    c->RecomposeView();
    EXPECT_EQ(c->ViewBitmap()->PixelColor(box.Right - 3, box.Top + 2), under);
    c->ShowDateAlpha = 200;
    c->RecomposeView();
    const uint32_t tinted = c->ViewBitmap()->PixelColor(box.Right - 3, box.Top + 2);
    EXPECT_NE(tinted, under);
    // Towards grey: every channel moves towards 128.
    for (int shift : {0, 8, 16}) {
        const int was = (under >> shift) & 0xFF, now = (tinted >> shift) & 0xFF;
        // Not greater rather than smaller, so that a channel already at 128 passes.
        EXPECT_LE(std::abs(now - 128), std::abs(was - 128)) << shift;
    }
    // The date is written inside the box.
    std::vector<uint32_t> without;
    auto boxPixels = [&] {
        std::vector<uint32_t> px;
        for (int x = box.Left + 6; x < box.Right; ++x)
            for (int y = box.Top; y < std::min(box.Bottom, 300); ++y) px.push_back(c->ViewBitmap()->PixelColor(x, y));
        return px;
    };
    // Taken with the same tint but no text, so any difference found later comes from the written
    // date.
    without = boxPixels();
    c->DateText = "26/12/16 12:00";
    c->RecomposeView();
    const std::vector<uint32_t> with = boxPixels();
    int changed = 0;
    for (size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
    EXPECT_GT(changed, 30);
    SaveView(c, "datebox");
    // Not outside mouse mode 0.
    c->SetMouseMode(4);
    c->RecomposeView();
    EXPECT_EQ(c->ViewBitmap()->PixelColor(box.Right - 3, box.Top + 2), under);
}

TEST_F(MacPictOverlays, FrameOnlyLayoutsDrawNoPicture) {
    struct Case {
        int mode;
        TRect dest;
    };
    for (const Case& k : {Case{1, {100, 100, 300, 200}}, Case{2, {0, 50, 400, 250}}, Case{3, {0, 50, 400, 250}},
                          Case{4, {0, 0, 400, 300}}}) {
        auto* c = Load(Picture(800, 600));
        // Mode 1 uses these as a size, centred: (400 - 200) / 2 = 100. Modes 2 and 3 use them as a
        // 2 : 1 shape fitted to the view, 400 x 200 with 50 above. Mode 4 takes the whole view.
        c->FlameOnlyWd = 200, c->FlameOnlyHt = 100;
        c->SetFlameOnlyMode(k.mode);
        EXPECT_EQ(c->PictDest(), k.dest) << k.mode;
        const TRect d = c->PictDest();
        EXPECT_EQ(c->ViewBitmap()->PixelColor((d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2), uint32_t(clWhite))
            << k.mode;
    }
    auto* c = Load(Picture(800, 600));
    int switched = 0;
    c->OnSwitchOpenGL = [&](TObject*) { ++switched; };
    c->SetUseOpenGL(true);
    EXPECT_EQ(c->FlameOnlyMode(), 3);
    c->SetUseOpenGL(false);
    EXPECT_EQ(c->FlameOnlyMode(), 0);
    // One event for switching on and one for switching off.
    EXPECT_EQ(switched, 2);
}

TEST_F(MacPictOverlays, PanelModeKeepsWhatTheOwnerDrew) {
    auto* c = Load(Picture(800, 600));
    int changed = 0;
    c->OnPanelModeChanged = [&](TObject*) { ++changed; };
    c->SetPanelMode(true);
    // Setting the same value again must not fire the event.
    c->SetPanelMode(true);
    EXPECT_EQ(changed, 1);
    c->ViewBitmap()->SetPixelColor(200, 150, 0x123456);
    c->RecomposeView();
    c->SetBounds(0, 0, 400, 300);
    // Neither composing nor setting the same bounds may touch or replace the bitmap, since the
    // owner's drawing exists nowhere else.
    EXPECT_EQ(c->ViewBitmap()->PixelColor(200, 150), 0x123456u);
    c->SetPanelMode(false);
    c->RecomposeView();
    EXPECT_NE(c->ViewBitmap()->PixelColor(200, 150), 0x123456u);
}

}  // namespace
