// The picture views in a real X window: the view with its info bar, the canvas
// with a crop selection, and a transition half-way; screenshots go to
// build/screenshots/picture-view-*.png.
#include <QSet>
#include <gtest/gtest.h>

#include "controls/qt/ControlToolkit.h"
#include "imaging/core/PictureSave.h"
#include "pictinfo/tests/ExifFixture.h"
#include "pictureview/qt/MacPict.h"
#include "pictureview/qt/NeoPBase.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

// A landscape of sky, hills and a sun, so that turns, cuts and blends show.
std::unique_ptr<TDibBitmap> Landscape(int w, int h, bool evening) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Two full waves across the width. At h = 800 the hill line runs between 0.54 * 800 =
            // 432 and 0.70 * 800 = 560.
            const double hill = h * (0.62 + 0.08 * std::sin(x * 6.28 / w * 2));
            int r, g, bl;
            if (y > hill) r = 40 + y * 40 / h, g = 110 + (x * 60 / w), bl = 50;
            else if (evening) r = 230, g = 120 + y * 80 / h, bl = 60 + y * 60 / h;
            else r = 90 + y * 100 / h, g = 150 + y * 80 / h, bl = 235;
            // The sun is painted over the sky: for 1200 x 800 its centre is (864, 240) and its
            // radius 80, so it ends at y = 320, well above the hills.
            const double dx = x - w * 0.72, dy = y - h * 0.3;
            if (dx * dx + dy * dy < (h * 0.1) * (h * 0.1)) r = 255, g = evening ? 200 : 240, bl = evening ? 80 : 150;
            b->SetPixelColor(x, y, RGBToColor(r, g, bl));
        }
    return b;
}

}  // namespace

TEST(PictureViewScreens, ViewWithInfoBarCanvasAndTransition) {
    NEED_DISPLAY();
    TApplication app;
    // With a manual clock the transitions stand still between calls to Advance, so each shot
    // catches a known step.
    auto source = std::make_unique<TManualTimeSource>();
    TManualTimeSource* clock = source.get();
    app.SetTimeSource(std::move(source));
    TControlToolkit toolkit;
    TTempDir dir;

    TForm form(nullptr);
    form.SetBounds(0, 0, 760, 340);
    form.SetColor(RGBToColor(232, 236, 242));
    auto* view = new TNeoPBase(&form);
    view->SetParent(&form);
    view->SetBounds(10, 10, 360, 320);
    view->SetBlackBarType(cblackHT20);
    const std::string path = dir / "Hills at noon.jpg";
    auto day = Landscape(1200, 800, false), evening = Landscape(1200, 800, true);
    ASSERT_TRUE(SaveBitmapJpeg(path, day.get(), 90));
    ASSERT_TRUE(view->LoadFile(path));
    auto* canvas = new TMacPict(&form);
    canvas->SetParent(&form);
    canvas->SetBounds(390, 10, 360, 320);
    canvas->BaseColor = RGBToColor(60, 64, 72);
    TPictInfo* rec = nullptr;
    ASSERT_EQ(canvas->LoadPicture(path, 0, rec), 1);
    canvas->SetMouseMode(4);
    canvas->SelRect = TRect{300, 150, 900, 550};
    // The selection is given in the pixels of a 1200 x 800 picture, the size of the file: 600 x
    // 400, half of each side. These fields are set directly, without a drag, so the view is
    // recomposed afterwards.
    canvas->SelRefWidth = 1200, canvas->SelRefHeight = 800;
    canvas->HasSelection = true;
    canvas->RecomposeView();
    ASSERT_TRUE(realx::ShowDrawn(form));

    QImage shot = realx::ShotOf(form, 100);
    EXPECT_TRUE(realx::SaveShot(shot, "picture-view-infobar.png"));
    EXPECT_TRUE(view->BarShown());
    // the bar is dark under the picture; the sky is on the screen above it
    EXPECT_LT(shot.pixelColor(10 + 180, 10 + 310).lightness(), 80);
    // The noon sky has blue 235 and red from 90 to about 160 at the lowest hill line, a gap of at
    // least 75, so a limit of 60 holds anywhere in the sky.
    const QColor sky = shot.pixelColor(10 + 60, 10 + 50);
    EXPECT_GT(sky.blue(), sky.red() + 60);

    // The effect is chosen before the new bitmap is assigned, because the assignment is what
    // starts the change from the old picture to the new one.
    view->EffectNo = CPEFT_FADE;
    view->AssignBitmap(evening.get());
    clock->Advance(40 * 3);  // L = 104 on screen
    view->Repaint();
    EXPECT_TRUE(realx::SaveShot(realx::ShotOf(form, 100), "picture-view-fade-half.png"));
    // Three more steps take the fade on before the next effect is set.
    clock->Advance(40 * 3);
    view->EffectNo = CPEFT_SHIFT_LR;
    view->AssignBitmap(day.get());
    clock->Advance(20 * 10);  // 47 %
    view->Repaint();
    EXPECT_TRUE(realx::SaveShot(realx::ShotOf(form, 100), "picture-view-slide-half.png"));
    // Together with the ten steps before the shot this makes 22 steps of 20, by which the slide
    // must have ended.
    clock->Advance(20 * 12);
    EXPECT_FALSE(view->EffectRunning());
}

// Two canvases show the same file side by side: the left one gets a colour effect, the right one
// the date, an inner shadow and a turn by a free angle.
TEST(PictureViewScreens, EffectAndFreeRotationOnTheCanvas) {
    NEED_DISPLAY();
    TApplication app;
    TControlToolkit toolkit;
    TTempDir dir;
    TForm form(nullptr);
    form.SetBounds(0, 0, 760, 340);
    form.SetColor(RGBToColor(232, 236, 242));
    const std::string path = dir / "Hills.jpg";
    auto day = Landscape(1200, 800, false);
    ASSERT_TRUE(SaveBitmapJpeg(path, day.get(), 90));
    TMacPict* canvases[2];
    for (int i = 0; i < 2; ++i) {
        canvases[i] = new TMacPict(&form);
        canvases[i]->SetParent(&form);
        canvases[i]->SetBounds(10 + i * 380, 10, 360, 320);
        canvases[i]->BaseColor = RGBToColor(60, 64, 72);
        TPictInfo* rec = nullptr;
        ASSERT_EQ(canvases[i]->LoadPicture(path, 0, rec), 1);
    }
    ASSERT_TRUE(realx::ShowDrawn(form));
    canvases[1]->SetImposeDate(true);
    canvases[1]->SetInnerShadowOn(true);
    canvases[0]->SetPictureEffectAmount(64);
    canvases[0]->SetPictureEffect(Eft_Posterize);
    canvases[1]->RotateBy(12.5);
    // The changes were made after the form was shown, so both canvases are painted again before
    // the shot.
    canvases[0]->Repaint();
    canvases[1]->Repaint();
    QImage shot = realx::ShotOf(form, 100);
    EXPECT_TRUE(realx::SaveShot(shot, "picture-view-effects.png"));
    // posterized sky: a column through the left canvas's sky holds few colours
    QSet<QRgb> colours;
    // The noon sky's red and green grow from row to row, so an untouched column would hold far
    // more than four colours. The set counts each colour once.
    for (int y = 10 + canvases[0]->PictDest().Top; y < 180; ++y) colours.insert(shot.pixel(60, y));
    EXPECT_LE(colours.size(), 4);
    // the turned picture leaves the base colour in the right canvas's corner
    const QColor corner = shot.pixelColor(390 + 4, 10 + canvases[1]->PictDest().Top + 2);
    // Had the sky still covered this corner, its lightness would be at least (90 + 235) / 2 = 162.
    EXPECT_LT(corner.lightness(), 40);
}

namespace {
// A bevelled wooden frame of 48 x 48 with 12-pixel edges, for nine-slice drawing.
TBmpScan FrameSkinScan() {
    // The scan's memory is not released here: the caller frees it with FreeScan.
    TBmpScan s;
    CreateScan(s, 48, 48, 24);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Distance to the nearest side: 0 on the outermost pixels, 12 where the pale centre
            // begins.
            const int edge = std::min({x, y, 47 - x, 47 - y});
            int r = 120, g = 78, b = 40;
            if (edge < 12) {
                // The diagonal from bottom left to top right parts light from shade. On the lit
                // side the lift falls from 40 to 18 going inwards; on the shaded side it goes from
                // -20 to -9.
                const int lift = (x < 48 - y) ? 40 - edge * 2 : -20 + edge;  // light from the top left
                // Green and blue get smaller shares, which keeps the tone brown: a lift of 40
                // turns (120, 78, 40) into (160, 104, 53).
                r += lift, g += lift * 2 / 3, b += lift / 3;
            } else r = 250, g = 246, b = 236;
            uint8_t* p = s.Pixel24(x, y);
            // The scan stores a pixel as blue, green, red.
            p[0] = uint8_t(std::clamp(b, 0, 255)), p[1] = uint8_t(std::clamp(g, 0, 255)),
            p[2] = uint8_t(std::clamp(r, 0, 255));
        }
    return s;
}
}  // namespace

TEST(PictureViewScreens, BackdropPrintedFrameAndSprite) {
    NEED_DISPLAY();
    TApplication app;
    TControlToolkit toolkit;
    TTempDir dir;
    TForm form(nullptr);
    form.SetBounds(0, 0, 1140, 340);
    form.SetColor(RGBToColor(232, 236, 242));
    const std::string path = dir / "Hills.jpg";
    auto day = Landscape(1200, 800, false);
    ASSERT_TRUE(SaveBitmapJpeg(path, day.get(), 90));
    // Both canvases and the view are handed the address of this one scan, so it must stay
    // allocated until the last shot is taken.
    TBmpScan skin = FrameSkinScan();
    TMacPict* canvases[2];
    for (int i = 0; i < 2; ++i) {
        canvases[i] = new TMacPict(&form);
        canvases[i]->SetParent(&form);
        canvases[i]->SetBounds(10 + i * 380, 10, 360, 320);
        canvases[i]->BaseColor = RGBToColor(60, 64, 72);
        // The margins equal the 12-pixel wooden edge, so the corners and sides of the skin are cut
        // exactly where the pale centre starts.
        canvases[i]->SetBackdrop(&skin, 12, 12, 12, 12);
        TPictInfo* rec = nullptr;
        ASSERT_EQ(canvases[i]->LoadPicture(path, 0, rec), 1);
    }
    // A plain field does not redraw anything by itself, hence the RecomposeView after it.
    canvases[0]->BaseColorEnabled = true;
    canvases[0]->RecomposeView();
    canvases[1]->SetPrintSkined(true);
    auto* view = new TNeoPBase(&form);
    view->SetParent(&form);
    view->SetBounds(770, 10, 360, 320);
    view->FrameSkin.Skin = &skin;
    view->FrameSkin.Margins = TRect{12, 12, 12, 12};
    TBmpScan focus;
    CreateScan(focus, 16, 16, 24);
    FillScanColor(focus, focus.Bounds, clWhite);
    // Stripes along the top and left only, so a flipped or shifted focus pattern can be told apart
    // in the screenshot.
    FillScanColor(focus, TRect{0, 0, 16, 4}, RGBToColor(255, 120, 0));
    FillScanColor(focus, TRect{0, 0, 4, 16}, RGBToColor(255, 120, 0));
    view->FrameSkin.Focus = &focus;
    view->FrameSkin.FocusOffset = TPoint{2, 2};
    auto star = std::make_unique<TDibBitmap>(40, 40, 24);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int dx = x - 20, dy = y - 20;
            star->SetPixelColor(x, y,
                                dx * dx + dy * dy < 18 * 18 ? RGBToColor(255, 215, 0) : RGBToColor(255, 255, 255));
        }
    auto mask = std::make_unique<TDibBitmap>(40, 40, 24);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The same radius test as for the disc, so the mask's zero area covers the gold pixels
            // exactly and none of the white ones.
            const int dx = x - 20, dy = y - 20;
            mask->SetPixelColor(x, y, dx * dx + dy * dy < 18 * 18 ? 0u : 0xFFFFFFu);
        }
    TMaskedIcon icon;
    icon.Picture = star.get();
    icon.Mask = mask.get();
    view->Sprite.Icon = &icon;
    // 900 lies beyond the view's own width of 360 but inside its span of 770 to 1130 on the form.
    view->Sprite.Pos = TPoint{900, 150};
    view->AssignBitmap(day.get());
    view->SetSelectFocus(true);
    view->SetSpriteOn(true);
    ASSERT_TRUE(realx::ShowDrawn(form));
    QImage shot = realx::ShotOf(form, 100);
    EXPECT_TRUE(realx::SaveShot(shot, "picture-view-backdrop-print-sprite.png"));
    // the skin's wood at the canvases' edges, the base colour inside the first one's skin
    EXPECT_GT(shot.pixelColor(10 + 3, 10 + 160).red(), shot.pixelColor(10 + 3, 10 + 160).blue() + 40);
    // 32 pixels down is past the 12-pixel wood, in the part of the skin that would be pale (250,
    // 246, 236) if the base colour did not cover it.
    const QColor inside = shot.pixelColor(10 + 180, 10 + 32);
    EXPECT_LT(std::abs(inside.red() - 60) + std::abs(inside.blue() - 72), 30);
    FreeScan(skin);
    FreeScan(focus);
}
