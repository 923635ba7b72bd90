// The editable picture on the canvas: effects on the view, free rotation, the
// reset and the undo copy.
#include "CanvasFixture.h"
#include "controls/core/ShadowPainters.h"
#include "platform/vcl/Forms.h"
#include "pictureview/qt/MacPict.h"

namespace {
using MacEffect = CanvasTest;

// A pixel's three channels.
std::array<int, 3> ViewPixel(TMacPict* c, int x, int y) {
    // The layout is that of TColor, with blue in the high byte: element 0 is blue, 1 green and 2
    // red.
    const uint32_t v = c->ViewBitmap()->PixelColor(x, y);
    return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
}

// Same channel order as ViewPixel, but x and y are positions in the picture and not in the view.
std::array<int, 3> PictPixel(TMacPict* c, int x, int y) {
    const uint32_t v = c->PictBitmap()->PixelColor(x, y);
    return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
}

}  // namespace

TEST_F(MacEffect, InvertChangesThePictureAndNoneBringsItBack) {
    auto* c = LoadedCanvas(800, 600);
    ASSERT_TRUE(c->PictBitmap());
    const TPoint mid = RectCenter(c->PictDest());
    const auto pict0 = PictPixel(c, 700, 500), view0 = ViewPixel(c, mid.X, mid.Y);
    int redrawn = 0;
    // Adds the flag itself, so calls that pass false are not counted.
    c->OnCopyBaseBmp = [&](TObject*, bool flag) { redrawn += flag; };
    c->SetPictureEffect(Eft_Invert);
    EXPECT_EQ(redrawn, 1);
    const auto pict1 = PictPixel(c, 700, 500), view1 = ViewPixel(c, mid.X, mid.Y);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pict1[i], 255 - pict0[i]) << i;
        EXPECT_EQ(view1[i], 255 - view0[i]) << i;
    }
    // writing the same effect again applies it again
    c->SetPictureEffect(Eft_Invert);
    EXPECT_EQ(PictPixel(c, 700, 500), pict0);
    // Two inversions have cancelled out, so a third is needed to give Eft_None something to take
    // back.
    c->SetPictureEffect(Eft_Invert);
    c->SetPictureEffect(Eft_None);
    EXPECT_EQ(PictPixel(c, 700, 500), pict0);
    EXPECT_EQ(ViewPixel(c, mid.X, mid.Y), view0);
}

TEST_F(MacEffect, ViewEffectsWorkOnTheShownAreaOnly) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    c->BaseColor = clWhite;
    UPictInfo own = NewPictInfo();
    TPictInfo* rec = own.get();
    // a wide picture leaves bands of the base colour above and below
    ASSERT_EQ(c->LoadPicture(Picture(800, 200), 0, rec), 1);
    const TRect dest = c->PictDest();
    // Makes sure that the band sampled below at Top / 2 exists. Fitted to the width, 800 x 200
    // becomes 400 x 100, which leaves 100 rows above it.
    ASSERT_GT(dest.Top, 10);
    const auto pict0 = PictPixel(c, 400, 100);
    const auto view0 = ViewPixel(c, dest.Left + 100, dest.Top + 20);
    // Set while no effect is active, so the amount is in place when the effect is first drawn.
    c->SetPictureEffectAmount(60);
    int redrawn = 0;
    c->OnCopyBaseBmp = [&](TObject*, bool) { ++redrawn; };
    c->SetPictureEffect(Eft_Darkness);
    EXPECT_EQ(redrawn, 0);  // drawn over the view as it is
    const auto view1 = ViewPixel(c, dest.Left + 100, dest.Top + 20);
    EXPECT_LT(view1[0] + view1[1] + view1[2], view0[0] + view0[1] + view0[2]);
    // the band above the picture, clear of the frame shadow along the edges
    EXPECT_EQ(ViewPixel(c, 200, dest.Top / 2), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(PictPixel(c, 400, 100), pict0);  // the picture itself is untouched
    // the same amount does not apply it again; another one does
    c->SetPictureEffectAmount(60);
    EXPECT_EQ(ViewPixel(c, dest.Left + 100, dest.Top + 20), view1);
    // One step more is enough to redraw with the current effect, without another call to
    // SetPictureEffect.
    c->SetPictureEffectAmount(61);
    EXPECT_NE(ViewPixel(c, dest.Left + 100, dest.Top + 20), view1);
}

TEST_F(MacEffect, SourceEffectsAndSmoothResizeDrawFromThePicture) {
    struct Case {
        TPictureEffect Effect;
        int Amount;
    };
    for (Case k : {Case{Eft_Posterize, 2}, Case{Eft_Solorize, 155}, Case{Eft_Rotate, 30}, Case{Eft_SmoothResize, 0}}) {
        // A new canvas for each case, so that neither the effect nor the amount of the case before
        // carries over.
        auto* c = Add<TMacPict>(0, 0, 400, 300);
        UPictInfo own = NewPictInfo();
        TPictInfo* rec = own.get();
        ASSERT_EQ(c->LoadPicture(Picture(800, 600, "e.jpg"), 0, rec), 1);
        std::vector<uint32_t> before;
        // the row inside the frame shadow along the view's edges
        for (int x = 35; x < 365; x += 7) before.push_back(c->ViewBitmap()->PixelColor(x, 150));
        c->SetPictureEffectAmount(k.Amount);
        c->SetPictureEffect(k.Effect);
        std::vector<uint32_t> after;
        for (int x = 35; x < 365; x += 7) after.push_back(c->ViewBitmap()->PixelColor(x, 150));
        const uint32_t centre = c->ViewBitmap()->PixelColor(200, 150);
        if (k.Effect == Eft_SmoothResize) {
            // half size of a smooth gradient: close to the nearest-pixel view
            for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(int(after[i] & 0xFF), int(before[i] & 0xFF), 4);
        } else {
            EXPECT_NE(after, before) << k.Effect;
        }
        // The index (200 - 35) / 7 + 1 is 24, the sample taken at x = 35 + 24 * 7 = 203. That is
        // three pixels beside the centre, hence the tolerance.
        if (k.Effect == Eft_Rotate) {
            // turned about the centre, which keeps its colour
            EXPECT_NEAR(int(centre & 0xFF), int(before[(200 - 35) / 7 + 1] & 0xFF), 12);
        }
        if (k.Effect == Eft_Posterize) {
            // Shifts 0 and 8 pick red and green. With an amount of 2 the levels are multiples of
            // 2, so the remainder is 0.
            for (int shift : {0, 8}) EXPECT_EQ((centre >> shift & 0xFF) % 2, 0u) << shift;  // steps of 2
        }
        // The canvas holds on to the record it was given, so it has to go before own is destroyed
        // at the end of the round.
        delete c;
    }
}

TEST_F(MacEffect, RotateByKeepsTheAngleAndResetGoesBack) {
    auto* c = LoadedCanvas(800, 600);
    ASSERT_TRUE(c->PictBitmap());
    c->RotateBy(12.5);
    // The record keeps the angle in ten-thousandths of a degree: 12.5 * 10000 = 125000.
    EXPECT_EQ(rec->RotAngle, 125000);
    ASSERT_TRUE(c->PictBitmap());
    // The bitmap grows to the box around the turned picture: 800 cos 12.5 + 600 sin 12.5 is about
    // 911 wide, and the height comes to about 759.
    EXPECT_GT(c->PictBitmap()->Width(), 800);
    EXPECT_GT(c->PictBitmap()->Height(), 600);
    EXPECT_TRUE(c->RotScan().Bitmap);
    EXPECT_EQ(c->PictRect().Width(), c->PictBitmap()->Width());
    // the turned picture is laid out in the view again
    EXPECT_LE(c->PictDest().Height(), 300);
    // About 911 x 759 is limited by the height of 300, which gives a width of about 360.
    EXPECT_LT(c->PictDest().Width(), 400);
    // Cleared so that the 1 expected below can come only from the reset.
    rec->Edited = 0;
    ASSERT_TRUE(c->ResetPicture());
    EXPECT_EQ(rec->RotAngle, 0);
    EXPECT_EQ(rec->Edited, 1);
    EXPECT_EQ(c->PictBitmap()->Width(), 800);
    EXPECT_EQ(c->PictBitmap()->Height(), 600);
    EXPECT_EQ(rec->Rotation, 1);
    c->RotateBy(0);
    // RotScan holds a bitmap only while a free angle is in force; at angle 0 the picture is shown
    // without that stage.
    EXPECT_FALSE(c->RotScan().Bitmap);
    EXPECT_EQ(c->PictBitmap()->Width(), 800);
}

TEST_F(MacEffect, ResetWithoutARecordDoesNothing) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    // Nothing was loaded, so the canvas has no record to reset, and the call reports this by
    // returning false.
    EXPECT_FALSE(c->ResetPicture());
}

TEST_F(MacEffect, TheRecordsAngleTurnsTheLoadedAndRebuiltPicture) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own = NewPictInfo();
    own->RotAngle = 900000;  // 90 degrees
    TPictInfo* rec = own.get();
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    // A quarter turn swaps the sides. It goes through the free rotation here, so a pixel of
    // rounding is allowed, unlike the exact sizes after QuarterTurn.
    EXPECT_NEAR(c->PictBitmap()->Width(), 600, 1);
    EXPECT_NEAR(c->PictBitmap()->Height(), 800, 1);
    EXPECT_TRUE(c->RotScan().Bitmap);
    // the loaded stage stays upright, unturned by the angle
    EXPECT_EQ(c->OrgScan().Bitmap->Width(), 800);
    // Writing to the record changes nothing on the canvas by itself; RebuildPicture reads the
    // angle again.
    rec->RotAngle = 0;
    c->RebuildPicture();
    EXPECT_FALSE(c->RotScan().Bitmap);
    EXPECT_EQ(c->PictBitmap()->Width(), 800);
    rec->RotAngle = -900000;
    c->RebuildPicture();
    EXPECT_NEAR(c->PictBitmap()->Width(), 600, 1);
}

TEST_F(MacEffect, QuarterTurnAfterAFreeAngleShowsTheTurnedPicture) {
    auto* c = LoadedCanvas(800, 600);
    ASSERT_TRUE(c->PictBitmap());
    c->RotateBy(10);
    // The quarter turn drops the free angle and starts from the upright picture. Had it turned the
    // 10 degree result, the sides would be those of the larger box, about 892 wide before the
    // turn, and not exactly 600 and 800.
    c->QuarterTurn(6);
    EXPECT_EQ(rec->RotAngle, 0);
    EXPECT_EQ(c->PictBitmap()->Width(), 600);
    EXPECT_EQ(c->PictBitmap()->Height(), 800);
    EXPECT_FALSE(c->RotScan().Bitmap);
    // 600 x 800 in a 400 x 300 view is limited by the height: 225 x 300.
    EXPECT_EQ(c->PictDest().Height(), 300);  // laid out anew
}

TEST_F(MacEffect, RebuildRestoresTheUndoCopyTurnedWithThePicture) {
    auto* c = LoadedCanvas(800, 600);
    ASSERT_TRUE(c->PictBitmap());
    // the first rebuild keeps a pristine copy
    c->RebuildPicture();
    ASSERT_TRUE(c->UndoScan().Bitmap);
    c->QuarterTurn(8);
    // The undo copy has to turn along with the picture, or the rebuild below would bring back the
    // 800 x 600 layout.
    ASSERT_EQ(c->UndoScan().Bitmap->Width(), 600);
    // Row 790 exists only in the turned picture, which is 800 high.
    const auto turned = PictPixel(c, 590, 790);
    c->SetPictureEffect(Eft_Invert);  // the shown picture only
    // Without a visible change here, the comparison after the rebuild would prove nothing.
    ASSERT_NE(PictPixel(c, 590, 790), turned);
    c->RebuildPicture();
    EXPECT_EQ(c->PictBitmap()->Width(), 600);
    EXPECT_EQ(c->PictBitmap()->Height(), 800);
    EXPECT_EQ(PictPixel(c, 590, 790), turned);
}

namespace {
// The shown picture's bytes.
std::vector<uint32_t> Pixels(const TDibBitmap& b, TRect r) {
    // Goes row by row and leaves out Right and Bottom, so a 150 x 40 area gives 6000 values.
    std::vector<uint32_t> v;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) v.push_back(b.PixelColor(x, y));
    return v;
}
}  // namespace

TEST_F(MacEffect, DateIsStampedAtTheCornerOfLargeEnoughPictures) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    struct Case {
        int W, H;
        bool Stamped;
    };
    for (Case k : {Case{1600, 1200, true}, Case{200, 300, false}}) {
        UPictInfo own = NewPictInfo();
        TPictInfo* rec = own.get();
        // The canvas is shared by both cases and the first leaves the stamp switched on. It has to
        // be off before loading, or corner0 would already contain the date.
        c->SetImposeDate(false);
        ASSERT_EQ(c->LoadPicture(Picture(k.W, k.H, "d.jpg"), 0, rec), 1);
        // the file's time stands in for a missing shooting date
        ASSERT_EQ(c->DateText.size(), 14u) << c->DateText;
        // The 14 characters have the shape 00/00/00 00:00, which puts a slash at index 2 and the
        // colon at 11.
        EXPECT_EQ(c->DateText[2], '/');
        EXPECT_EQ(c->DateText[11], ':');
        EXPECT_NE(c->SizeText.find(" KB"), std::string::npos);
        // For the 200 x 300 picture the corner is {50, 260, 200, 300}, so the two areas do not
        // overlap there either.
        const TRect corner{k.W - 150, k.H - 40, k.W, k.H}, away{0, 0, 100, 40};
        const auto corner0 = Pixels(*c->PictBitmap(), corner), away0 = Pixels(*c->PictBitmap(), away);
        c->SetImposeDate(true);
        ASSERT_TRUE(c->PictBitmap());
        EXPECT_EQ(Pixels(*c->PictBitmap(), corner) != corner0, k.Stamped) << k.W;
        EXPECT_EQ(Pixels(*c->PictBitmap(), away), away0) << k.W;
    }
}

TEST_F(MacEffect, InnerShadowDarkensTheEdgesOnly) {
    // The shadow is painted from this frame, so without it the edge could not get darker.
    ASSERT_TRUE(TShadowToolkit::Frame());
    auto* c = LoadedCanvas(400, 300);
    ASSERT_TRUE(c->PictBitmap());
    auto sum = [&](int x, int y) {
        const auto p = PictPixel(c, x, y);
        return p[0] + p[1] + p[2];
    };
    // Column 398 is the last but one of 400, well inside the shadow, while (200, 150) is the
    // middle, which it must not reach.
    const int edge0 = sum(398, 150), middle0 = sum(200, 150);
    c->SetInnerShadowOn(true);
    EXPECT_LT(sum(398, 150), edge0);
    EXPECT_EQ(sum(200, 150), middle0);
    // a free turn keeps the shadow inside the turned picture's source
    c->RotateBy(0);
    EXPECT_LT(sum(398, 150), edge0);
    c->SetInnerShadowOn(false);
    // Exact equality: switching the shadow off brings back the former pixels and does not merely
    // lighten the edge.
    EXPECT_EQ(sum(398, 150), edge0);
}

TEST_F(MacEffect, BlendMixesTheSecondPictureIntoTheShownArea) {
    auto* c = LoadedCanvas(400, 150);
    ASSERT_TRUE(c->PictBitmap());
    const TRect dest = c->PictDest();
    // At full width the picture is 150 high, so (300 - 150) / 2 = 75 rows stay free above and
    // below.
    ASSERT_EQ(dest, (TRect{0, 75, 400, 225}));
    // no second picture: nothing happens
    const auto view0 = ViewPixel(c, 100, 100);
    c->SetPictureEffect(Eft_AlphaBlend);
    EXPECT_EQ(ViewPixel(c, 100, 100), view0);

    const std::string blue = dir / "blue.jpg";
    auto b = Filled(80, 30, clBlue);
    ASSERT_TRUE(SaveBitmapJpeg(blue, b.get(), 95));
    ASSERT_TRUE(c->LoadBlendPicture(blue, Lpt_ImageSize, false));
    EXPECT_EQ(c->BlendFileName(), blue);
    ASSERT_TRUE(c->BlendScan().Bitmap);
    // The file is only 80 wide; the second picture is stretched to the 400 of the shown area, so
    // that the two can be mixed pixel by pixel.
    EXPECT_EQ(c->BlendScan().Bitmap->Width(), dest.Width());
    struct Case {
        int Level, BlueAtLeast;
    };
    // The amount is the weight of the second picture: 0 leaves the first as it was and 255 is
    // almost pure blue. The lower bounds leave room for JPEG loss and rounding.
    for (Case k : {Case{0, 0}, Case{128, 100}, Case{255, 240}}) {
        c->SetPictureEffectAmount(k.Level);
        c->SetPictureEffect(Eft_AlphaBlend);
        const auto v = ViewPixel(c, 100, 100);
        if (k.Level == 0) {
            EXPECT_EQ(v, view0);
        } else {
            EXPECT_GE(v[0], k.BlueAtLeast) << k.Level;
        }
        // the band above the picture keeps the base colour
        EXPECT_EQ(ViewPixel(c, 100, 50), ViewPixel(c, 300, 50)) << k.Level;
        EXPECT_EQ(ViewPixel(c, 100, 50)[0], 255) << k.Level;
    }
}

TEST_F(MacEffect, ViewSizeByCtrlMaxSizeWhileOnlyTheShownPartFollows) {
    struct Case {
        TCtrlMaxSize Mode;
        int W, H;  // 0: the control's size
    };
    for (Case k :
         {Case{Esm_None, 0, 0}, Case{Esm_Value, 300, 200}, Case{Esm_Screen, Screen->Width(), Screen->Height()}}) {
        auto* e = Add<TMacEffect>(0, 0, 100, 80);
        e->CtrlMaxSize = k.Mode;
        // Set in each mode, though only Esm_Value may use them: the other two cases expect sizes
        // that do not depend on these limits.
        e->CtrlMaxWidth = 300, e->CtrlMaxHeight = 200;
        auto pict = Filled(50, 40, clRed);
        e->AssignGraphic(pict.get());
        e->SetBounds(0, 0, 120, 90);
        ASSERT_TRUE(e->ViewBitmap()) << k.Mode;
        EXPECT_EQ(e->ViewBitmap()->Width(), k.W ? k.W : 120) << k.Mode;
        EXPECT_EQ(e->ViewBitmap()->Height(), k.H ? k.H : 90) << k.Mode;
        EXPECT_EQ(e->ScreenScan().Width, 120) << k.Mode;
        EXPECT_EQ(e->ScreenScan().Height, 90) << k.Mode;
        e->SetBounds(0, 0, 400, 300);
        EXPECT_EQ(e->ViewBitmap()->Width(), k.W ? k.W : 400) << k.Mode;
        // The shown part is the smaller of control and view. With Esm_Value the view stays 300
        // wide, so a 400 wide control shows 300; with Esm_None both are 400.
        EXPECT_EQ(e->ScreenScan().Width, std::min(400, k.W ? k.W : 400)) << k.Mode;
        delete e;
    }
}

TEST_F(MacEffect, SharedViewIsDrawnInItsWindowAndLeftToItsOwner) {
    auto shared = Filled(500, 400, clWhite);
    {
        auto* e = Add<TMacEffect>(0, 0, 200, 200);
        e->SetPictureAlign(TAlignPicture{mgpScale});
        auto pict = Filled(20, 20, clRed);
        e->AssignGraphic(pict.get());
        // Without a bitmap nothing is shared, but the tag is still taken over.
        e->ShareViewBitmap(nullptr, TRect{0, 0, 10, 10}, 7);
        EXPECT_EQ(e->ShareTag(), 7);
        EXPECT_FALSE(e->SharedView());
        e->ShareViewBitmap(shared.get(), TRect{100, 50, 300, 250}, 9);
        EXPECT_TRUE(e->SharedView());
        EXPECT_EQ(e->ViewBitmap(), shared.get());
        EXPECT_EQ(e->ViewWindow(), (TRect{100, 50, 300, 250}));
        // outside the bitmap or empty: unchanged
        e->SetViewWindow(TRect{600, 500, 700, 600});
        EXPECT_EQ(e->ViewWindow(), (TRect{100, 50, 300, 250}));
        // The first call repeats the present size; the second, one pixel wider, is a real change
        // of size, after which the shared bitmap must show the picture.
        e->SetBounds(0, 0, 200, 200);
        e->SetBounds(0, 0, 201, 200);
        // The window covers columns 100 to 299. Column 150 lies inside it, 50 and 350 on either
        // side, and those two must keep the owner's white.
        EXPECT_EQ(shared->PixelColor(150, 100), uint32_t(clRed));
        EXPECT_EQ(shared->PixelColor(50, 100), uint32_t(clWhite));
        EXPECT_EQ(shared->PixelColor(350, 100), uint32_t(clWhite));
        // clipped to the bitmap
        e->SetViewWindow(TRect{400, 300, 600, 500});
        EXPECT_EQ(e->ViewWindow(), (TRect{400, 300, 500, 400}));
        // The control goes while shared is still in use; the checks after this block would fail if
        // it had freed or cleared the bitmap.
        delete e;
    }
    // still the owner's
    EXPECT_EQ(shared->Width(), 500);
    EXPECT_EQ(shared->PixelColor(150, 100), uint32_t(clRed));
}
