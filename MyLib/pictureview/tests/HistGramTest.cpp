/*
 * Checks colour histograms from counting to blending, on scans small enough to work out by hand.
 * Counts and peaks come first; the bars drawn from them are then checked for a single channel, for
 * panels side by side or stacked, and for the merged layout. An owned histogram pointer is passed
 * to the update calls, which create, reuse or drop it, so some results depend on what an earlier
 * call left there. The last tests cover the size table and the blending of a finished bitmap onto
 * a picture.
 */
#include <gtest/gtest.h>

#include "pictureview/core/HistGram.h"
#include "TestScans.h"

namespace {

// Stands in for the shadow painter and only notes the rectangles. It paints nothing, so pixels
// around the overlay keep the target's fill and can be compared exactly.
class TShadowRecorder : public IRectShadowPainter {
public:
    std::vector<TRect> Rects;
    void DrawRectShadow(TBmpScan&, const TRect& rect) override { Rects.push_back(rect); }
};

// A TColor holds red in its low byte while a pixel stores blue first, so 0x0000FF becomes {0, 0,
// 255}.
TPixel Bgr(TColor c) { return {GetBValue(c), GetGValue(c), GetRValue(c)}; }

}  // namespace

TEST(HistGram, CountsAndPeaksLeaveOutTheEndLevels) {
    // Each pixel is blue, green, red. Red 30 occurs three times, while the grey pixel adds three
    // to Sum[100], one for each channel.
    TBmpScan s = RowScan({{10, 20, 30}, {10, 20, 30}, {0, 255, 30}, {100, 100, 100}});
    THistGram h;
    CountHistogram(s, h);
    EXPECT_EQ(h.Red[30], 3u);
    EXPECT_EQ(h.Red[100], 1u);
    EXPECT_EQ(h.Green[20], 2u);
    EXPECT_EQ(h.Green[255], 1u);
    EXPECT_EQ(h.Blue[0], 1u);
    EXPECT_EQ(h.Sum[30], 3u);
    EXPECT_EQ(h.Sum[100], 3u);
    EXPECT_EQ(h.RedPeak, 3u);
    EXPECT_EQ(h.GreenPeak, 2u);
    EXPECT_EQ(h.BluePeak, 2u);
    EXPECT_EQ(h.ColorPeak, 3u);
    EXPECT_EQ(h.SumPeak, 3u);
    // Levels 0 and 255 only: every peak is 0.
    TBmpScan ends = RowScan({{0, 0, 0}, {255, 255, 255}, {0, 255, 0}});
    // The same histogram is counted into again, so this also shows that old counts are cleared.
    // Sum[0] was 1 after the first scan; the new one gives 3 zeros from black and 2 from green,
    // and 6 would mean a leftover.
    CountHistogram(ends, h);
    EXPECT_EQ(h.ColorPeak, 0u);
    EXPECT_EQ(h.SumPeak, 0u);
    EXPECT_EQ(h.Sum[0], 5u);
}

TEST(HistGram, CountsTheWorkAreaClippedToTheBitmap) {
    TBmpScan s = RowScan({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
    // The work area now covers columns -2 to 1. Counting has to skip the two that lie outside the
    // bitmap, which leaves the pixels with levels 1 and 2.
    s.X = -2;
    s.Width = 4;  // columns 0 and 1 lie in the bitmap
    THistGram h;
    CountHistogram(s, h);
    EXPECT_EQ(h.Red[1] + h.Red[2] + h.Red[3] + h.Red[4], 2u);
    EXPECT_EQ(h.Red[1], 1u);
    EXPECT_EQ(h.Red[2], 1u);
}

// Checks the split of a 30 pixel high rectangle: row 0 stays background, rows 1 to 20 can hold
// bars, and rows 21 to 29 are the colour strip.
TEST(HistGram, BarsOverTheStrip) {
    THistCounts counts{};
    counts[0] = 5;
    counts[1] = 100;
    counts[2] = 50;
    const TColor bar = 0x0000FF, background = 0x102030;
    TBmpScan target = NewScan(256, 30);
    DrawHistChannel(counts, bar, target, TRect{0, 0, 256, 30}, 100, background);
    // d = 20: bars of Round(count x 20 / 100) pixels ending at row 20.
    struct Bar {
        int Level, Height;
    };
    for (Bar b : {Bar{0, 1}, Bar{1, 20}, Bar{2, 10}, Bar{3, 0}}) {
        for (int y = 0; y <= 20; ++y) {
            // A bar of height 10 covers rows 11 to 20. At height 20 it starts at row 1, and at
            // height 0 no row passes the test.
            bool on = y > 20 - b.Height;
            EXPECT_EQ(At(target, b.Level, y), on ? Bgr(bar) : Bgr(background)) << b.Level << "," << y;
        }
    }
    // Rows 21..29: black at the left to the bar colour at the right.
    EXPECT_EQ(At(target, 0, 25), (TPixel{0, 0, 0}));
    EXPECT_EQ(At(target, 255, 21), (TPixel{0, 0, 255}));
    EXPECT_EQ(At(target, 128, 29), (TPixel{0, 0, 128}));
    // A peak of 0 scales by 1: bars as high as their counts, cut at d.
    DrawHistChannel(counts, 0x808080, target, TRect{0, 0, 256, 30}, 0, background);
    // Count 5 fills rows 16 to 20. Count 100 would reach far above the rectangle, so it is cut to
    // rows 1 to 20.
    EXPECT_EQ(At(target, 0, 16), Bgr(0x808080));
    EXPECT_EQ(At(target, 0, 15), Bgr(background));
    EXPECT_EQ(At(target, 1, 1), Bgr(0x808080));
    EXPECT_EQ(At(target, 1, 0), Bgr(background));
    // Grey bars get a white strip.
    EXPECT_EQ(At(target, 255, 25), (TPixel{255, 255, 255}));
}

TEST(HistGram, LayoutsAndTheirBitmap) {
    TBmpScan pic = PatternScan(30, 20);
    std::unique_ptr<THistGram> h;
    struct Case {
        THistGramType Kind;
        bool Vertical;
        int W, H;
    };
    // One panel is 50 x 40. CHT_RGB takes three of them, side by side for 150 or stacked for 120,
    // and CHT_ALL takes four; the merged kind draws into one panel.
    for (Case c : {Case{CHT_WHITE, false, 50, 40}, Case{CHT_RGB, false, 150, 40}, Case{CHT_RGB, true, 50, 120},
                   Case{CHT_ALL, false, 200, 40}, Case{CHT_ALLMERGE, false, 50, 40}, Case{CHT_BLUE, true, 50, 40}}) {
        // The height is passed before the width. The pointer is kept through the loop, so the
        // bitmap, LayoutRect and Kind must follow the new request even when a histogram already
        // exists.
        ASSERT_TRUE(UpdateHistGram(h, pic, true, 0x808080, 0x000000, c.Vertical, 40, 50, c.Kind));
        ASSERT_NE(h->Bitmap.Bitmap, nullptr);
        EXPECT_EQ(h->Bitmap.Bitmap->Width(), c.W) << c.Kind;
        EXPECT_EQ(h->Bitmap.Bitmap->Height(), c.H) << c.Kind;
        EXPECT_EQ(h->LayoutRect, (TRect{0, 0, c.W, c.H}));
        EXPECT_EQ(h->Kind, c.Kind);
    }
    // With the show flag off the call returns false and also releases the histogram.
    EXPECT_FALSE(UpdateHistGram(h, pic, false, 0x808080, 0, false, 40, 50, CHT_WHITE));
    EXPECT_EQ(h, nullptr);
}

TEST(HistGram, RgbPanelsShareTheColourPeak) {
    // Red twice as frequent as blue at one level: the blue bar is half as high.
    TBmpScan pic = RowScan({{50, 0, 100}, {60, 0, 100}});
    std::unique_ptr<THistGram> h;
    // Panels are 256 wide, so the blue one starts at x = 512. ColorPeak is 2 from red, and the
    // single blue pixel at level 50 gives 1 x 20 / 2 = 10 pixels, rows 11 to 20. Scaled by its own
    // peak of 1 it would fill all 20 rows.
    ASSERT_TRUE(UpdateHistGram(h, pic, true, 0x808080, 0x000000, false, 30, 256, CHT_RGB));
    const TBmpScan& b = h->Bitmap;
    EXPECT_EQ(At(b, 100, 1), Bgr(0x0000FF));        // red panel, full height 20
    EXPECT_EQ(At(b, 512 + 50, 10), Bgr(0x000000));  // blue panel: 10 high
    EXPECT_EQ(At(b, 512 + 50, 11), Bgr(0xFF0000));
}

TEST(HistGram, AnExistingHistogramKeepsItsCounts) {
    TBmpScan first = NewScan(4, 4, {10, 10, 10});
    TBmpScan second = NewScan(4, 4, {200, 200, 200});
    std::unique_ptr<THistGram> h;
    ASSERT_TRUE(UpdateHistGramWhite(h, first, true, false, 30, 256, CHT_WHITE));
    // The pointer is not empty here, so the second picture is not counted.
    ASSERT_TRUE(UpdateHistGramWhite(h, second, true, false, 30, 256, CHT_WHITE));
    // 16 pixels with three channels each give 48 at level 10.
    EXPECT_EQ(h->Sum[10], 48u);
    EXPECT_EQ(h->Sum[200], 0u);
    EXPECT_EQ(h->BarColor, clWhite);
    // Freeing is what forces a fresh count; callers must do it when the picture changes.
    FreeHistGram(h);
    ASSERT_TRUE(UpdateHistGramWhite(h, second, true, false, 30, 256, CHT_WHITE));
    EXPECT_EQ(h->Sum[200], 48u);
}

TEST(HistGram, MergedLayoutMixesTheSumIntoEachChannel) {
    TBmpScan pic = RowScan({{50, 120, 100}, {60, 120, 100}});
    std::unique_ptr<THistGram> h;
    ASSERT_TRUE(UpdateHistGram(h, pic, true, 0x808080, 0x000000, false, 30, 256, CHT_ALLMERGE));
    // Each channel is drawn alone on a black background, so that a zero byte can stand for "no bar
    // here" in the comparison below.
    TBmpScan sum = NewScan(256, 30), red = NewScan(256, 30), green = NewScan(256, 30), blue = NewScan(256, 30);
    const TRect r{0, 0, 256, 30};
    DrawHistChannel(h->Sum, 0x808080, sum, r, h->SumPeak, 0);
    DrawHistChannel(h->Red, 0x0000FF, red, r, h->ColorPeak, 0);
    DrawHistChannel(h->Green, 0x008000, green, r, h->ColorPeak, 0);
    DrawHistChannel(h->Blue, 0xFF0000, blue, r, h->ColorPeak, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 256; ++x) {
            TPixel s = At(sum, x, y);
            // Takes from each channel's drawing only the byte of its own colour.
            TPixel own = {At(blue, x, y)[0], At(green, x, y)[1], At(red, x, y)[2]};
            TPixel want = own;
            // The sum bars are grey, so its red byte tells whether the sum drew here. Under a sum
            // bar of 128, a blue byte of 255 becomes (128 + 255) >> 1 = 191 and a byte of 0
            // becomes 64.
            if (s[2])
                for (int c = 0; c < 3; ++c) want[c] = static_cast<uint8_t>((s[c] + own[c]) >> 1);
            ASSERT_EQ(At(h->Bitmap, x, y), want) << x << "," << y;
        }
}

TEST(HistGram, SizeTable) {
    struct Case {
        int Index, W, H;
    };
    // Indexes 7 and -1 are outside the table and get the same 180 x 120 as index 1.
    for (Case c : {Case{0, 120, 80}, Case{1, 180, 120}, Case{2, 256, 120}, Case{7, 180, 120}, Case{-1, 180, 120}}) {
        int w = 0, h = 0;
        HistSizeByIndex(c.Index, w, h);
        EXPECT_EQ(w, c.W) << c.Index;
        EXPECT_EQ(h, c.H) << c.Index;
    }
}

TEST(HistGram, OverlayBlendsInsideTheMarginOnly) {
    THistGram h;
    h.Bitmap = NewScan(20, 10, {200, 200, 200});
    struct Case {
        THistAtWhere Where;
        TPoint Margin;
        bool Drawn;
        TRect Place;
    };
    // Places are for a 20 x 10 bitmap on a 100 x 80 target. At the top right, margin {8, 11}
    // leaves 14 pixels at the right and 8 above; {8, 10} would leave 7 above, and nothing is
    // drawn. At the bottom right, a margin of 5 leaves 8 below.
    const Case cases[] = {
        {CHT_TOPLEFT, {8, 8}, true, {8, 8, 28, 18}},  {CHT_TOPLEFT, {7, 8}, false, {}},
        {CHT_BOTLEFT, {8, 8}, true, {8, 62, 28, 72}}, {CHT_TOPRIGHT, {8, 11}, true, {66, 8, 86, 18}},
        {CHT_TOPRIGHT, {8, 10}, false, {}},           {CHT_BOTRIGHT, {8, 5}, true, {66, 62, 86, 72}},
    };
    for (const Case& c : cases) {
        TBmpScan target = NewScan(100, 80, {100, 100, 100});
        TShadowRecorder shadow;
        DrawHistOverlay(h, target, TRect{0, 0, 100, 80}, c.Where, c.Margin, &shadow);
        if (!c.Drawn) {
            EXPECT_TRUE(shadow.Rects.empty()) << c.Where;
            EXPECT_EQ(At(target, 10, 10), (TPixel{100, 100, 100}));
            continue;
        }
        ASSERT_EQ(shadow.Rects.size(), 1u);
        EXPECT_EQ(shadow.Rects[0], c.Place) << c.Where;
        // (200 x 176 + 100 x 80) shr 8
        EXPECT_EQ(At(target, c.Place.Left, c.Place.Top), (TPixel{168, 168, 168}));
        EXPECT_EQ(At(target, c.Place.Right - 1, c.Place.Bottom - 1), (TPixel{168, 168, 168}));
        // Right and Bottom are exclusive: the pixel at Right is already outside and keeps its 100.
        EXPECT_EQ(At(target, c.Place.Left - 1, c.Place.Top), (TPixel{100, 100, 100}));
        EXPECT_EQ(At(target, c.Place.Right, c.Place.Bottom - 1), (TPixel{100, 100, 100}));
    }
}
