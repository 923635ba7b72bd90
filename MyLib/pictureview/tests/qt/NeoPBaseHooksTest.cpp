// The picture view's owner hooks: drawing events, the bar drawn by the owner, the EXIF event, the
// frame skin with its focus mark, the sprite, the mirror, fast scaling and the diverted mouse.
#include "ViewFixture.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictureview/qt/NeoPBase.h"
#include "pictureview/core/ScanFill.h"

namespace {
class NeoPBaseHooks : public ViewTest {
protected:
    // Pixels are stored as blue, green, red; the bytes are turned round here so that results
    // compare directly with the cl constants.
    static TColor At(const TBmpScan& s, int x, int y) {
        const uint8_t* p = s.Pixel24(x, y);
        return RGB(p[2], p[1], p[0]);
    }
};

TEST_F(NeoPBaseHooks, DrawingEventsFrameTheRender) {
    auto* v = Add<TNeoPBase>(0, 0, 200, 150);
    std::vector<std::string> steps;
    // Handlers are attached before AssignBitmap because the assignment renders at once. The
    // rectangle passed in must cover the whole scan.
    v->OnBeforeDraw = [&](TObject*, TBmpScan& s, TRect& r) {
        steps.push_back("before");
        EXPECT_EQ(r, s.Bounds);
    };
    v->OnAfterDraw = [&](TObject*, TBmpScan& s, TRect&) {
        steps.push_back("after");
        // the owner draws over the finished screen
        FillScanColor(s, RectFromSize(0, 0, 4, 4), clLime);
    };
    v->OnRatioChanged = [&](TObject*, long double) { steps.push_back("ratio"); };
    auto pict = Filled(400, 300, clRed);
    v->AssignBitmap(pict.get());
    // ASSERT matters here: front() and back() on an empty vector are undefined, so the test has to
    // stop first.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front(), "before");
    EXPECT_EQ(steps.back(), "after");
    // One picture raises the ratio event once, and it must fall between the two drawing events,
    // which the front and back checks hold in place.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "ratio"), 1);
    EXPECT_EQ(At(v->ScreenScan(), 1, 1), clLime);
}

TEST_F(NeoPBaseHooks, TheOwnerDrawsTheBarAndExpandsTheTexts) {
    auto* v = Add<TNeoPBase>(0, 0, 300, 200);
    // The bar takes the lowest 20 of the 200 rows, so it covers y = 180 to 199 and the probe at y
    // = 190 lies inside it.
    v->SetBlackBarType(cblackHT20);
    const std::string path = Picture(120, 80, "bar.jpg");
    std::vector<std::string> bars;
    v->OnDrawBarInfo = [&](TObject*, TBmpScan& bar, TPictInfo*& info, const std::string& file) {
        bars.push_back(file);
        EXPECT_EQ(bar.Width, 300);
        FillScanColor(bar, bar.Bounds, clYellow);
        (void)info;
    };
    std::vector<std::string> expanded;
    v->OnExpandExif = [&](TObject*, const std::string& file, TPictInfo*& info, ExifRecDt& texts) {
        expanded.push_back(file);
        // The handler must get the very record the view shows, hence a comparison of pointers and
        // not of contents.
        EXPECT_EQ(info, v->PInfoShown());
        (void)texts;
    };
    ASSERT_TRUE(v->LoadFile(path));
    // Expansion is counted exactly, once per loaded file. The bar may be drawn several times, so
    // for it the last call alone is compared.
    EXPECT_EQ(expanded, (std::vector<std::string>{path}));
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.back(), path);
    // The bar is probed on the painted widget because the screen scan holds just the area above
    // it. grab() forces that painting even though the form is not shown.
    const QImage shot = v->Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 190), QColor(Qt::yellow));  // the bar as the owner drew it
    // a file that gives no picture expands nothing
    EXPECT_FALSE(v->LoadFile(dir / "missing.jpg"));
    EXPECT_EQ(expanded.size(), 1u);
}

TEST_F(NeoPBaseHooks, FrameSkinTakesTheBorderAndItsFocusMarkShowsWhenSelected) {
    auto* v = Add<TNeoPBase>(0, 0, 200, 150);
    TBmpScan skin, focus;
    CreateScan(skin, 30, 30, 24);
    FillScanColor(skin, skin.Bounds, clNavy);
    CreateScan(focus, 6, 6, 24);
    FillScanColor(focus, focus.Bounds, clWhite);
    // Half of the 6 x 6 mark is fuchsia (columns 0 to 2), half white, so one render shows both a
    // copied and a see-through pixel.
    FillScanColor(focus, RectFromSize(0, 0, 3, 6), clFuchsia);
    // FrameSkin points at these local scans, so they must stay filled through the last render and
    // are freed after it.
    v->FrameSkin.Skin = &skin;
    v->FrameSkin.Margins = TRect{8, 8, 8, 8};
    v->FrameSkin.Focus = &focus;
    v->FrameSkin.FocusOffset = TPoint{1, 1};
    auto pict = Filled(400, 300, clRed);
    v->AssignBitmap(pict.get());
    // Left and top are 8 + 5 = 13; right is 200 - 8 - 7 = 185 and bottom 150 - 8 - 7 = 135.
    EXPECT_EQ(v->FrameRect(), (TRect{13, 13, 185, 135}));  // the skin's margins, then 5 / 7
    EXPECT_EQ(At(v->ScreenScan(), 1, 1), clNavy);
    v->SetSelectFocus(true);
    // With the offset (1, 1), screen point (2, 2) is mark pixel (1, 1), fuchsia, and (5, 2) is
    // mark pixel (4, 1), white.
    EXPECT_EQ(At(v->ScreenScan(), 2, 2), clFuchsia);
    EXPECT_EQ(At(v->ScreenScan(), 5, 2), clNavy);  // white in the mark leaves the skin
    v->SetSelectFocus(false);
    EXPECT_EQ(At(v->ScreenScan(), 2, 2), clNavy);
    FreeScan(skin);
    FreeScan(focus);
}

TEST_F(NeoPBaseHooks, SpriteIsDrawnOverThePictureOnlyWhileOn) {
    auto* v = Add<TNeoPBase>(0, 0, 212, 162);
    auto pict = Filled(200, 150, clRed);
    auto icon = Filled(10, 10, clBlue);
    auto mask = Filled(10, 10, clBlack);  // black: the icon's own pixels
    TMaskedIcon masked;
    masked.Picture = icon.get();
    masked.Mask = mask.get();
    v->Sprite.Icon = &masked;
    // The position counts from the picture's corner. With the display at (5, 5) the 10 x 10 icon
    // covers x = 25 to 34 and y = 35 to 44 on the screen.
    v->Sprite.Pos = TPoint{20, 30};
    v->AssignBitmap(pict.get());
    // The probes below add the display offset by hand and assume a 1:1 picture, so a different
    // placement has to stop the test here.
    ASSERT_EQ(v->DisplayRect(), (TRect{5, 5, 205, 155}));
    EXPECT_EQ(At(v->ScreenScan(), 5 + 25, 5 + 35), clRed);
    v->SetSpriteOn(true);
    EXPECT_EQ(At(v->ScreenScan(), 5 + 25, 5 + 35), clBlue);
    // x = 40 is six pixels past the icon's last column, which shows that the sprite does not spill
    // over the picture.
    EXPECT_EQ(At(v->ScreenScan(), 5 + 35, 5 + 35), clRed);
    v->SetSpriteOn(false);
    EXPECT_EQ(At(v->ScreenScan(), 5 + 25, 5 + 35), clRed);
}

TEST_F(NeoPBaseHooks, MirrorReceivesEveryPaintedScreen) {
    auto* v = Add<TNeoPBase>(0, 0, 100, 80);
    TDibBitmap mirror(300, 200, 24);
    v->MirrorBitmap = &mirror;
    // A 100 x 80 screen placed here would reach (350, 230) in a 300 x 200 bitmap, so 50 x 50
    // pixels of it fit. The probe at (290, 190) is within that part and equals screen point (40,
    // 40).
    v->MirrorPos = TPoint{250, 150};  // partly outside: clipped
    const uint32_t untouched = mirror.PixelColor(10, 10);
    auto pict = Filled(100, 80, clRed);
    v->AssignBitmap(pict.get());
    // The mirror is fed by painting, and the form is not shown, so grab() supplies the paint
    // event.
    v->Widget()->grab();
    EXPECT_EQ(TColor(mirror.PixelColor(250 + 40, 150 + 40)), At(v->ScreenScan(), 40, 40));
    EXPECT_EQ(mirror.PixelColor(10, 10), untouched);
}

TEST_F(NeoPBaseHooks, FastScaleOverridesSmoothStretch) {
    // The drawing area is 100 x 100, so the board is halved: smooth scaling averages black and
    // white neighbours, while nearest picks existing pixels.
    auto* v = Add<TNeoPBase>(0, 0, 112, 112);
    // a checkerboard of single pixels: smooth scaling greys it, nearest keeps pure colours
    TDibBitmap board(200, 200, 24);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) board.SetPixelColor(x, y, (x + y) % 2 ? 0xFFFFFFu : 0u);
    v->SetSmoothStretch(true);
    v->AssignBitmap(&board);
    // Row 50 from x = 10 to 89 stays well inside the picture, so border pixels cannot count as
    // mixed.
    auto pure = [&] {
        int mixed = 0;
        for (int x = 10; x < 90; ++x) {
            const TColor c = At(v->ScreenScan(), x, 50);
            if (c != clWhite && c != clBlack) ++mixed;
        }
        return mixed == 0;
    };
    EXPECT_FALSE(pure());
    v->FastScale = true;
    // FastScale is set as a plain field, so the change reaches the screen through this explicit
    // render.
    v->Render();
    EXPECT_TRUE(pure());
}

TEST_F(NeoPBaseHooks, TheShiftMouseKeyDivertsTheMouseToTheHandler) {
    ShowForm();
    auto* v = Add<TNeoPBase>(30, 20, 200, 150);
    auto pict = Filled(400, 300, clRed);
    v->AssignBitmap(pict.get());
    // Zoomed in, the picture is larger than the view, so an ordinary drag has something to pan and
    // the two outcomes can be told apart.
    v->SetMagnify(20);
    std::vector<std::string> got;
    TMPMouseHandler handler;
    handler.MouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        got.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    handler.MouseMove = [&](TObject*, TShiftState, int x, int y) {
        got.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    handler.MouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { got.push_back("up"); };
    v->MouseHandler = &handler;
    struct Case {
        TMPShiftMouse Stat;
        Qt::KeyboardModifiers Keys;
        bool Diverted;
    } cases[] = {{smNone, Qt::ShiftModifier, false},  {smShift, Qt::ShiftModifier, true},
                 {smShift, Qt::NoModifier, false},    {smCtrl, Qt::ControlModifier, true},
                 {smAlt, Qt::ControlModifier, false}, {smAlt, Qt::AltModifier, true}};
    for (const Case& k : cases) {
        got.clear();
        v->ShiftMouseStat = k.Stat;
        // Cases that are not diverted leave the view panned, so the starting rectangle is read
        // anew for each case.
        const TRect before = v->Zoom().ViewRect;
        Press(v->Widget(), QPoint(100, 80), k.Keys);
        Move(v->Widget(), QPoint(60, 40), k.Keys);
        Release(v->Widget(), QPoint(60, 40), k.Keys);
        if (k.Diverted) {
            // points in the parent's coordinates; the view itself does not pan
            EXPECT_EQ(got, (std::vector<std::string>{"down 130,100", "move 90,60", "up"})) << k.Stat;
            EXPECT_EQ(v->Zoom().ViewRect, before);
        } else {
            EXPECT_TRUE(got.empty()) << k.Stat;
            EXPECT_NE(v->Zoom().ViewRect, before) << k.Stat;
        }
    }
}

}  // namespace
