// Picture buffers onto canvases: tints, area copies, rubber-band repaints, skin corners, icons.
#include <gtest/gtest.h>

#include "imaging/core/IconEx.h"
#include "imaging/qt/ScanCanvas.h"
#include "platform/vcl/Bitmap.h"

namespace {

uint32_t C(TColor c) { return static_cast<uint32_t>(c); }

// A 24-bit scan over a bitmap with a pattern that differs at every pixel.
struct Picture {
    Picture(int w, int h) : bmp(w, h, 24) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bmp.SetPixelColor(x, y, C(RGB(x * 4, y * 4, 200)));
        AttachScanGraphic(scan, &bmp);
    }
    TBitmap bmp;
    TBmpScan scan;
};

TEST(ScanCanvas, TintedRectangleIsClippedAndShifted) {
    Picture p(20, 10);
    TBitmap target(40, 30, 24);
    DrawScanRectTinted(p.scan, target.Canvas(), Rect(15, 5, 30, 20), 10, 12, clBlack, 128);
    // (15,5) tinted halfway to black lands at (25,17); the part outside the scan is not drawn.
    EXPECT_EQ(target.PixelColor(25, 17), C(RGB(60 * 128 / 256, 20 * 128 / 256, 200 * 128 / 256)));
    EXPECT_EQ(target.PixelColor(29, 21), C(RGB(76 * 128 / 256, 36 * 128 / 256, 100)));
    EXPECT_EQ(target.PixelColor(30, 21), C(clWhite));
    EXPECT_EQ(target.PixelColor(25, 22), C(clWhite));
    EXPECT_EQ(target.PixelColor(24, 17), C(clWhite));
    // Level 0 gives the colour itself; the copy mode of the canvas does not matter.
    target.Canvas().SetCopyMode(cmSrcInvert);
    DrawScanRectTinted(p.scan, target.Canvas(), Rect(0, 0, 2, 2), 0, 0, clRed, 0);
    EXPECT_EQ(target.PixelColor(1, 1), C(clRed));
    EXPECT_EQ(target.Canvas().CopyMode(), cmSrcInvert);
}

TEST(ScanCanvas, WorkAreaOriginMovesTheSource) {
    Picture p(20, 10);
    ASSERT_TRUE(SetScanArea(p.scan, 5, 2, 10, 5));
    TBitmap a(20, 10, 24), b(20, 10, 24);
    PaintScanAreaRect(p.scan, a.Canvas(), Rect(0, 0, 3, 3), 1, 1);
    EXPECT_EQ(a.PixelColor(1, 1), C(RGB(20, 8, 200)));  // read at (5, 2)
    PaintScanRect(p.scan, b.Canvas(), Rect(4, 4, 6, 6), 2, 3);
    EXPECT_EQ(b.PixelColor(2, 1), C(RGB(16, 16, 200)));  // (4,4) moved by (-2,-3)
    DrawHighlightRectWithFrame(p.scan, b.Canvas(), Rect(10, 5, 14, 9), 0, 0, clBlue, 255);
    EXPECT_EQ(b.PixelColor(10, 5), C(clBlue));  // the outline
    // The origin is not used; level 255 still moves 1/256 towards the colour.
    EXPECT_EQ(b.PixelColor(11, 6), C(RGB(255 * 44 / 256, 255 * 24 / 256, (255 * 200 + 255) / 256)));
}

// The canvas of a band dragged step by step equals a full repaint of where it ends.
TEST(ScanCanvas, DragRepaintsEqualAFullPaint) {
    Picture p(60, 50);
    const std::vector<TPoint> path = {{50, 40}, {30, 40}, {30, 20}, {45, 45}, {0, 40}, {5, 5}, {20, 30}};
    TBitmap live(60, 50, 24);
    PaintScanRect(p.scan, live.Canvas(), Rect(0, 0, 60, 50), 0, 0);
    TRubberBand band;
    StartRubberBand(band, 10, 10, 0, 0, 0, 0);
    for (const TPoint& pt : path) {
        DragRubberBand(p.scan, live.Canvas(), band, pt.X, pt.Y, 0, 0, clBlue, 180);
        TBitmap full(60, 50, 24);
        TRubberBand copy = band;
        PaintRubberBand(p.scan, full.Canvas(), copy, true, pt.X, pt.Y, 0, 0, clBlue, 180);
        live.Dormant();
        full.Dormant();
        int differ = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) differ += live.PixelColor(x, y) != full.PixelColor(x, y);
        EXPECT_EQ(differ, 0) << pt.X << "," << pt.Y;
    }
}

TEST(ScanCanvas, StretchThroughAWorkBitmap) {
    Picture p(10, 10);
    std::unique_ptr<TDibBitmap> work;
    TBitmap target(20, 20, 24);
    StretchScanRectToCanvas(p.scan, work, target.Canvas(), Rect(0, 0, 8, 8), Rect(2, 2, 6, 6));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->Width(), 4);
    EXPECT_EQ(work->Height(), 6);
    EXPECT_EQ(target.PixelColor(0, 0), C(RGB(8, 8, 200)));
    EXPECT_EQ(target.PixelColor(7, 7), C(RGB(20, 20, 200)));
    TDibBitmap* kept = work.get();
    StretchScanRectToCanvas(p.scan, work, target.Canvas(), Rect(0, 0, 4, 4), Rect(0, 0, 4, 3));
    EXPECT_EQ(work.get(), kept);  // same width, high enough: reused
}

TEST(ScanCanvas, SkinCornerKeepsTheBackgroundUnderTheKey) {
    TBitmap skin(4, 4, 24);  // white is the key
    skin.Canvas().Brush().SetColor(clRed);
    skin.Canvas().FillRect(Rect(1, 1, 4, 4));
    TBitmap back(20, 20, 24);
    back.Canvas().Brush().SetColor(clLime);
    back.Canvas().FillRect(Rect(0, 0, 20, 20));
    TBitmap target(10, 10, 24);
    TDibBitmap work(4, 4, 24);
    DrawSkinCornerKeyed(&skin, &work, target.Canvas(), 5, 5, &back.Canvas(), clWhite, Rect(2, 2, 6, 6),
                        Rect(0, 0, 4, 4));
    EXPECT_EQ(target.PixelColor(2, 2), C(clLime));
    EXPECT_EQ(target.PixelColor(3, 3), C(clRed));
    EXPECT_EQ(target.PixelColor(6, 6), C(clWhite));
    // Without a background the skin is copied as it is.
    TBitmap plain(10, 10, 24);
    plain.Canvas().Brush().SetColor(clBlack);
    plain.Canvas().FillRect(Rect(0, 0, 10, 10));
    DrawSkinCornerKeyed(&skin, nullptr, plain.Canvas(), 0, 0, nullptr, clWhite, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4));
    EXPECT_EQ(plain.PixelColor(0, 0), C(clWhite));
}

TEST(ScanCanvas, NineSliceKeyedCornersAndEdges) {
    TBitmap skin(9, 9, 24);
    skin.Canvas().Brush().SetColor(clRed);
    skin.Canvas().FillRect(Rect(1, 1, 8, 8));
    TBitmap back(30, 20, 24);
    back.Canvas().Brush().SetColor(clLime);
    back.Canvas().FillRect(Rect(0, 0, 30, 20));
    TBitmap target(30, 20, 24);
    TDibBitmap work(3, 3, 24);
    DrawSkinNineSliceKeyed(&skin, &work, &target, false, 0, 0, &back.Canvas(), clWhite, 3, 3, 3, 3, Rect(0, 0, 30, 20));
    target.Dormant();
    EXPECT_EQ(target.PixelColor(0, 0), C(clLime));  // key of a corner shows the background
    EXPECT_EQ(target.PixelColor(29, 19), C(clLime));
    EXPECT_EQ(target.PixelColor(1, 1), C(clRed));
    EXPECT_EQ(target.PixelColor(15, 0), C(clWhite));  // edges are stretched, not keyed
    EXPECT_EQ(target.PixelColor(15, 10), C(clRed));
}

TEST(ScanCanvas, SmoothTilesReachTheCanvas) {
    TBitmap pic(40, 30, 24);  // white but for a red block
    pic.Canvas().Brush().SetColor(clRed);
    pic.Canvas().FillRect(Rect(10, 10, 30, 20));
    pic.Dormant();
    TBmpScan scan;
    AttachScanGraphic(scan, &pic);
    TBitmap target(100, 80, 24);
    target.Canvas().Brush().SetColor(clBlack);
    target.Canvas().FillRect(Rect(0, 0, 100, 80));
    ASSERT_TRUE(DrawScanSmooth(scan, target.Canvas(), Rect(10, 10, 90, 70), false, false, false));
    target.Dormant();
    EXPECT_EQ(target.PixelColor(50, 40), C(clRed));    // the block, scaled 2x
    EXPECT_EQ(target.PixelColor(12, 12), C(clWhite));  // picture's white
    EXPECT_EQ(target.PixelColor(5, 5), C(clBlack));    // outside the rectangle
    EXPECT_EQ(target.PixelColor(90, 70), C(clBlack));
    // A white picture draws nothing at all.
    TBitmap white(40, 30, 24);
    TBmpScan ws;
    AttachScanGraphic(ws, &white);
    TBitmap untouched(100, 80, 24);
    untouched.Canvas().Brush().SetColor(clBlack);
    untouched.Canvas().FillRect(Rect(0, 0, 100, 80));
    DrawScanSmooth(ws, untouched.Canvas(), Rect(10, 10, 90, 70), false, false, true);
    untouched.Dormant();
    EXPECT_EQ(untouched.PixelColor(50, 40), C(clBlack));
}

// A 4 x 4 icon, 24-bit with an AND mask that lets the left column through.
std::vector<uint8_t> SmallIcon() {
    std::vector<uint8_t> f = {0, 0, 1, 0, 1, 0, 4, 4, 0, 0, 1, 0, 24, 0};
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        f.push_back(static_cast<uint8_t>(v));
        f.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t size = 40 + 4 * 12 + 4 * 4;
    u32(size);
    u32(22);
    u32(40), u32(4), u32(8), u16(1), u16(24), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 4; ++x) {
            // Red (stored blue, green, red); black where the mask lets the background through.
            if (x == 0) f.insert(f.end(), {0, 0, 0});
            else f.insert(f.end(), {0, 0, 255});
        }
    for (int row = 0; row < 4; ++row) f.insert(f.end(), {0x80, 0, 0, 0});
    return f;
}

TEST(ScanCanvas, IconDrawsOverWhatIsUnderIt) {
    TIconEx icon;
    const std::vector<uint8_t> data = SmallIcon();
    icon.LoadFromMemory(data.data(), data.size());
    icon.SetWidth(4);
    icon.SetHeight(4);
    TBitmap target(10, 10, 24);
    target.Canvas().Brush().SetColor(clBlue);
    target.Canvas().FillRect(Rect(0, 0, 10, 10));
    target.Canvas().Draw(2, 2, &icon);
    EXPECT_EQ(target.PixelColor(2, 3), C(clBlue));
    EXPECT_EQ(target.PixelColor(3, 3), C(clRed));
    EXPECT_EQ(target.PixelColor(5, 5), C(clRed));
    EXPECT_EQ(target.PixelColor(6, 5), C(clBlue));
    // Another rectangle size stretches the built icon.
    target.Canvas().StretchDraw(Rect(0, 0, 8, 8), &icon);
    EXPECT_EQ(target.PixelColor(1, 4), C(clBlue));
    EXPECT_EQ(target.PixelColor(2, 4), C(clRed));
    EXPECT_EQ(target.PixelColor(7, 7), C(clRed));
}

}  // namespace
