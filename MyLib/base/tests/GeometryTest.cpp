/*
 * Checks the integer geometry behind drawing and printing: rectangle arithmetic, fitting and
 * cropping by aspect, rotation, font size search and the layout of prints on a sheet. Nearly
 * everything is a pure calculation compared with worked values. Many cases sit on a half pixel,
 * because some functions round halves to even and others truncate, and a change between the two
 * shifts results by one pixel. Sizes of zero and extreme coordinates have fixed results as well.
 */
#include "base/core/FitRects.h"
#include "base/core/DigitSizes.h"
#include "base/core/Geometry.h"
#include "base/core/PrintTiles.h"
#include "base/core/RotationFrame.h"
#include <gtest/gtest.h>
#include <ostream>

// Prints the edges in the order left, top, right, bottom, so a failed check shows numbers.
static std::ostream& operator<<(std::ostream& o, const TRect& r) {
    return o << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

TEST(Geometry, RectBasics) {
    EXPECT_EQ(RectSize(Rect(10, 5, 4, 20)), (TSize{-6, 15}));  // not normalised
    EXPECT_EQ(RectFromSize(1, 2, 3, 4), Rect(1, 2, 4, 6));
    EXPECT_EQ(NormalizedRect(5, 9, 1, 2), Rect(1, 2, 5, 9));
    EXPECT_EQ(UnionRects(Rect(0, 0, 1, 1), Rect(5, -3, 6, 0)), Rect(0, -3, 6, 1));
    // The right and bottom edges count as inside, so 10 belongs to 0..10 and 11 does not.
    EXPECT_TRUE(PointInRectInclusive(10, 10, Rect(0, 0, 10, 10)));
    EXPECT_FALSE(PointInRectInclusive(11, 10, Rect(0, 0, 10, 10)));
    EXPECT_TRUE(RectInsideRect(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)));
    EXPECT_FALSE(RectIsNonEmpty(Rect(0, 0, 0, 5)));
    // The four insets go left, top, right, bottom: 10 - 3 = 7 and 10 - 4 = 6.
    EXPECT_EQ(InsetRect4(Rect(0, 0, 10, 10), 1, 2, 3, 4), Rect(1, 2, 7, 6));
    EXPECT_EQ(DeflatedRect(Rect(0, 0, 10, 10), 2, 3), Rect(2, 3, 8, 7));
    // halves to even: 2.5 -> 2, 3.5 -> 4
    EXPECT_EQ(RectCenter(Rect(0, 0, 5, 7)), Point(2, 4));
    EXPECT_EQ(RectCenter(Rect(-5, 0, 0, 0)), Point(-2, 0));
    TRect c[4];
    // The order is top left, top right, bottom left, bottom right. Each is 20 wide and 10 high
    // although the height is passed first.
    CornerRects(c, Rect(0, 0, 100, 50), 10, 20);  // h, then w
    EXPECT_EQ(c[0], Rect(0, 0, 20, 10));
    EXPECT_EQ(c[1], Rect(80, 0, 100, 10));
    EXPECT_EQ(c[2], Rect(0, 40, 20, 50));
    EXPECT_EQ(c[3], Rect(80, 40, 100, 50));
}

TEST(Geometry, IntersectTouchingAndDisjointAxes) {
    TRect out = Rect(-1, -1, -1, -1);
    // Rectangles that share only an edge do intersect, and the result has width 0. A true result
    // therefore does not promise a non-empty rectangle.
    EXPECT_TRUE(IntersectRects(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), out));
    EXPECT_EQ(out, Rect(10, 0, 10, 10));
    // Preset to -1 so that the sides left unwritten can be told apart. After a false result the
    // output mixes old and new values.
    out = Rect(-1, -1, -1, -1);
    EXPECT_FALSE(IntersectRects(Rect(0, 0, 10, 10), Rect(20, 5, 30, 8), out));
    EXPECT_EQ(out, Rect(-1, 5, -1, 8));  // only the overlapping axis is written
    EXPECT_TRUE(RectsOverlap(Rect(0, 0, 10, 10), Rect(10, 10, 11, 11)));
    EXPECT_FALSE(RectsOverlap(Rect(0, 0, 10, 10), Rect(11, 0, 12, 10)));
}

TEST(Geometry, MapPointRoundsHalvesToEven) {
    EXPECT_EQ(MapPoint(Point(5, 5), Rect(0, 0, 10, 10), Rect(0, 0, 3, 3)), Point(2, 2));    // 1.5
    EXPECT_EQ(MapPoint(Point(25, 25), Rect(0, 0, 30, 30), Rect(0, 0, 3, 3)), Point(2, 2));  // 2.5
    // The source has no width, so the whole point becomes (0,0); the vertical axis alone would
    // have given 2 * 3 / 5 = 1.2, rounded to 1.
    EXPECT_EQ(MapPoint(Point(7, 7), Rect(5, 5, 5, 10), Rect(0, 0, 3, 3)), Point(0, 0));
    EXPECT_EQ(MapPoint(Point(2000000000, 0), Rect(0, 0, 2000000000, 1), Rect(0, 0, 2000000000, 1)),
              Point(2000000000, 0));  // the product needs 64 bits
    EXPECT_EQ(MapRect(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), Rect(100, 100, 120, 120)), Rect(100, 100, 120, 120));
}

TEST(AspectFit, FitVariants) {
    // A source without a size is treated as square, and a result is at least 1 by 1. The centring
    // variants differ on halves: one pixel in a width of 8 leaves 3.5 on the left, which
    // FitBoxCentered rounds to 4 and FitBoxInRect cuts to 3. The shrink-only ones leave a box that
    // already fits at its own size.
    struct {
        TRect got, want;
    } cases[] = {
        {FitSize(0, 0, 100, 50), Rect(0, 0, 50, 50)},
        {FitSize(4, 3, 0, 0), Rect(0, 0, 1, 1)},
        {FitSize(4000, 3000, 160, 160), Rect(0, 0, 160, 120)},
        {FitSize(10, 10, 20, 30), Rect(0, 0, 20, 20)},      // grows
        {FitBoxCentered(1, 10, 8, 10), Rect(4, 0, 5, 10)},  // 3.5 -> 4
        {FitBoxCentered(1, 10, 6, 10), Rect(2, 0, 3, 10)},  // 2.5 -> 2
        {FitBoxCentered(3, 1, 8, 2), Rect(1, 0, 7, 2)},
        {FitBoxInRect(1, 10, Rect(0, 0, 8, 10)), Rect(3, 0, 4, 10)},  // 7 div 2
        {FitBoxInRectRounded(1, 10, Rect(10, 0, 18, 10)), Rect(14, 0, 15, 10)},
        {FitBoxInRectShrinkOnly(1, 10, Rect(10, 10, 18, 30)), Rect(13, 15, 14, 25)},
        {FitBoxInRectShrinkOnly(20, 10, Rect(0, 0, 10, 100)), Rect(0, 48, 10, 53)},  // 47.5 -> 48
        {FitBoxInSizeShrinkOnly(3, 3, 10, 10), Rect(3, 3, 6, 6)},
        {FitRectInRectShrinkOnly(Rect(0, 0, 30, 30), Rect(5, 5, 15, 15)), Rect(5, 5, 15, 15)},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(ShrunkSize(10, 10, 20, 20), (TSize{10, 10}));
    EXPECT_EQ(ShrunkSize(40, 10, 20, 20), (TSize{20, 5}));
    // The factor here is height over width: 0.5 turns a width of 100 into a height of 50.
    EXPECT_EQ(AspectSizeInRect(Rect(0, 0, 100, 100), 0.5), (TSize{100, 50}));
}

TEST(AspectFit, FitAspectInRect) {
    TRect r = Rect(0, 0, 100, 50);
    // The factor here is width over height, the reverse of AspectSizeInRect. Height 50 * 1.0 gives
    // width 50, centred at 25 to 75.
    FitAspectInRect(r, 1.0);  // a = 50 < 100: height decides
    EXPECT_EQ(r, Rect(25, 0, 75, 50));
    r = Rect(0, 0, 100, 50);
    FitAspectInRect(r, 2.0);  // a equals W: the width decides
    EXPECT_EQ(r, Rect(0, 0, 100, 50));
    r = Rect(0, 0, 10, 10);
    // The height would be 10 / 1000 = 0.01 and is raised to 1; the space above is 9 / 2 = 4.5,
    // which gives 4.
    FitAspectInRect(r, 1000.0);
    EXPECT_EQ(r, Rect(0, 4, 10, 5));  // at least 1
}

TEST(AspectFit, CoverFits) {
    // Scaled to cover the height, 400 x 300 becomes 133 x 100. The window of 100 starts at 33 / 2
    // = 16, cut down from 16.5.
    TCoverWindow w = CoverFitWindow(400, 300, 100, 100);
    EXPECT_EQ(w.Cover, Rect(0, 0, 133, 100));
    EXPECT_EQ(w.Window, Rect(16, 0, 116, 100));
    // The same fit seen from the target: the picture sticks out 16 pixels on each side, which is
    // 16 * 3 = 48 source columns, so the visible part runs from 48 to 400 - 48 = 352.
    TCoverRects r = CoverFitRects(400, 300, Rect(0, 0, 100, 100));
    EXPECT_EQ(r.Dest, Rect(-16, 0, 116, 100));
    EXPECT_EQ(r.Crop, Rect(48, 0, 352, 300));
    r = CoverFitRects(300, 400, Rect(10, 10, 110, 110));  // the height fills
    EXPECT_EQ(r.Dest, Rect(10, -6, 110, 126));
    EXPECT_EQ(r.Crop, Rect(0, 48, 300, 352));
    r = CoverFitRects(200, 100, Rect(0, 0, 20, 10));  // same aspect: unchanged
    EXPECT_EQ(r.Dest, Rect(0, 0, 20, 10));
    EXPECT_EQ(r.Crop, Rect(0, 0, 200, 100));
}

TEST(AspectFit, CoverCropStaysInsideTheSource) {
    // The plain computation gives (48,0,349,301), one row past a 300-row source.
    TCoverCrop c = CoverCropSource(400, 300, 100, 100);
    EXPECT_EQ(c.Source, Rect(0, 0, 400, 300));
    EXPECT_EQ(c.Crop, Rect(48, 0, 349, 300));
    // Sweeps sources from 10 to 640 pixels against targets from 1 to 40, very flat and very narrow
    // ones included. For each the crop must lie inside the source and not be empty.
    for (int w = 1; w <= 64; w += 3)
        for (int h = 1; h <= 64; h += 5)
            for (int W = 1; W <= 40; W += 7)
                for (int H = 1; H <= 40; H += 3) {
                    TRect k = CoverCropSource(w * 10, h * 10, W, H).Crop;
                    ASSERT_TRUE(k.Left >= 0 && k.Top >= 0 && k.Right <= w * 10 && k.Bottom <= h * 10 &&
                                RectIsNonEmpty(k))
                        << w * 10 << "x" << h * 10 << " into " << W << "x" << H << ": " << k;
                }
}

TEST(AspectFit, ReshapeAndCentre) {
    TRect r = Rect(0, 0, 100, 100);
    // The area is kept while the shape changes: 100 * 100 = 200 * 50 at an aspect of 4 to 1. The
    // top left corner stays in place.
    ReshapeRectToAspect(r, 4, 1);
    EXPECT_EQ(r, Rect(0, 0, 200, 50));
    r = Rect(100, 100, 0, 0);
    // An aspect with a zero in it cannot be applied, so only the swapped edges are put in order.
    ReshapeRectToAspect(r, 0, 1);
    EXPECT_EQ(r, Rect(0, 0, 100, 100));  // normalised, nothing else
    TRect a = Rect(0, 0, 100, 10), b = Rect(0, 0, 20, 10);
    // The narrower rectangle moves to the middle of the wider one, here to (100 - 20) / 2 = 40.
    CenterRectsOnAxis(a, b, true);
    EXPECT_EQ(b, Rect(40, 0, 60, 10));
    TRect c = Rect(0, 0, 20, 10), d = Rect(100, 0, 120, 10);
    CenterRectsOnAxis(c, d, true);  // tie: the first moves
    EXPECT_EQ(c, Rect(100, 0, 120, 10));
    // The left edge is (1920 - 801) / 2 = 559.5, cut to 559. The height exceeds the area, so the
    // top is held at 0 instead of going to -480, and the bottom runs past the area.
    EXPECT_EQ(CenterSizeInArea(Rect(0, 0, 1920, 1040), 801, 2000), Rect(559, 0, 1360, 2000));
}

TEST(RotationFrame, QuarterTurn) {
    TRotationFrame f;
    RotationFrameInit(Rect(0, 0, 100, 50), f);
    // The square is centred on (50, 25) and reaches half the diagonal each way, so the rectangle
    // fits in it at any angle: 50 - 56 = -6 and 25 + 56 = 81.
    EXPECT_EQ(f.Square, Rect(-6, -31, 106, 81));  // s = Round(55.9) = 56
    RotateRectCorners(f, 90);
    // Corners go top left, top right, bottom right, bottom left. With y pointing down the turn is
    // counterclockwise: the top left corner, (-50, -25) from the centre, moves to (-25, 50).
    EXPECT_EQ(f.Corners[0], Point(25, 75));
    EXPECT_EQ(f.Corners[1], Point(25, -25));
    EXPECT_EQ(f.Corners[2], Point(75, -25));
    EXPECT_EQ(f.Corners[3], Point(75, 75));
    EXPECT_EQ(f.Bounds, Rect(25, -25, 75, 75));
    EXPECT_NEAR(RadToDeg(kRotationPi), 180.0, 1e-12);
}

TEST(DigitSizes, SizeSearch) {
    TDigitSizeTable t;
    // A made-up font replaces real text measuring, so the expected sizes follow from two formulas.
    MeasureDigitSizes(t, [](int size) { return TSize{size / 2 + 1, size + 2}; });
    EXPECT_EQ(t.Height(1), 3);
    EXPECT_EQ(t.Width(120), 61);
    // Size 8 would match 10 exactly, but the search returns the lower size of the first pair that
    // encloses the wanted value.
    EXPECT_EQ(FontSizeForHeight(t, 10), 7);     // height(7) = 9 <= 10 <= height(8)
    // Values outside the table on either side give 120, so a height that is too small yields the
    // largest size, not the smallest.
    EXPECT_EQ(FontSizeForHeight(t, 2), 120);    // below size 1
    EXPECT_EQ(FontSizeForHeight(t, 500), 120);  // above size 120
    EXPECT_EQ(FontSizeForWidth(t, 5), 7);       // width(7) = 4, width(8) = 5
    EXPECT_EQ(FontSizeForBox(t, 5, 50), 7);
    // The smaller of the two answers counts: width 500 is beyond the table and gives 120, while
    // height 20 gives 17.
    EXPECT_EQ(FontSizeForBox(t, 500, 20), 17);
}

TEST(PrintTiles, Table) {
    // In the first case two tiles fit side by side, and the 147 left below holds one tile turned
    // to 150 x 100. In the second the free strip is on the right: 250 - 150 = 100 wide, enough for
    // one turned tile. -1 marks a strip that does not exist.
    struct {
        int W, H, w, h;
        int cols, rows, turned, stripCols, stripRows, bottomCols, bottomRows;
    } cases[] = {
        {210, 297, 100, 150, 2, 1, 0, -1, -1, 1, 1},
        {250, 200, 150, 100, 1, 2, 0, 1, 1, -1, -1},
        {400, 297, 100, 150, 4, 1, 0, -1, -1, 2, 1},
        {300, 100, 100, 300, 1, 1, 1, -1, -1, -1, -1},  // turned gives 1 instead of 0
    };
    for (auto& c : cases) {
        TPrintTiles t;
        CalcPrintTiles(c.W, c.H, c.w, c.h, t);
        EXPECT_EQ(t.Cols, c.cols) << c.W << "x" << c.H;
        EXPECT_EQ(t.Rows, c.rows);
        EXPECT_EQ(t.Turned, c.turned);
        EXPECT_EQ(t.StripCols, c.stripCols);
        // Without a strip its other count has no meaning, so it is only compared when the strip is
        // there. The bottom strip is handled the same way.
        if (c.stripCols >= 0) {
            EXPECT_EQ(t.StripRows, c.stripRows);
        }
        EXPECT_EQ(t.BottomRows, c.bottomRows);
        if (c.bottomRows >= 0) {
            EXPECT_EQ(t.BottomCols, c.bottomCols);
        }
    }
}

TEST(PrintTiles, Drawing) {
    TPrintTiles t;
    CalcPrintTiles(210, 297, 100, 150, t);  // 2 x 1 upright, a bottom strip of one turned tile
    TPrintTilesDrawing d = PrintTilesDrawing(210, 297, 100, 150, 10, 20, t);
    EXPECT_EQ(d.Sheet, Rect(10, 20, 220, 317));
    // A grid needs one line more than it has rows or columns: 2 across and 3 down for the 2 x 1
    // tiles, then 2 and 2 for the single turned tile.
    ASSERT_EQ(d.Lines.size(), 2u + 3u + 2u + 2u);
    EXPECT_EQ(d.Lines[0], std::make_pair(Point(10, 20), Point(210, 20)));
    EXPECT_EQ(d.Lines[1], std::make_pair(Point(10, 170), Point(210, 170)));
    EXPECT_EQ(d.Lines[4], std::make_pair(Point(210, 20), Point(210, 170)));
    EXPECT_EQ(d.Lines[5], std::make_pair(Point(10, 170), Point(160, 170)));  // strip rows are tile widths apart
    EXPECT_EQ(d.Lines[6], std::make_pair(Point(10, 270), Point(160, 270)));
    EXPECT_EQ(d.Lines[8], std::make_pair(Point(160, 170), Point(160, 270)));
    EXPECT_EQ(d.Text, "");
    t.Caption = "L";
    // With a caption set, the text gets the size in millimetres and in dots on lines of their own,
    // each number padded to four places.
    t.WidthMM = 89;
    t.HeightMM = 127;
    t.WidthDots = 1051;
    t.HeightDots = 1500;
    EXPECT_EQ(PrintTilesDrawing(210, 297, 100, 150, 0, 0, t).Text, "L\r\n  89 x  127(mm)\r\n1051 x 1500(dot)");
}

// Edges far apart (a settings file's geometry) give the nearest width the type holds, never a wrap.
TEST(Geometry, WidthAndHeightOfFarEdgesHoldToTheRange) {
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int. From
    // -1 to 2147483647 the distance is 2147483648, one too many, so it is held at 2147483647; from
    // the lowest value to -1 it is exactly 2147483647 and fits.
    const struct {
        int32_t from, to, span;
    } cases[] = {
        {0, 640, 640},
        {100, -20, -120},
        {-2147483647 - 1, 0, 2147483647},
        {-2147483647 - 1, 2147483647, 2147483647},
        {2147483647, -2147483647 - 1, -2147483647 - 1},
        {-1, 2147483647, 2147483647},
        {-2147483647 - 1, -1, 2147483647},
        {1, -2147483647 - 1, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        const TRect r{c.from, c.from, c.to, c.to};
        EXPECT_EQ(r.Width(), c.span) << c.from << " " << c.to;
        EXPECT_EQ(r.Height(), c.span) << c.from << " " << c.to;
    }
}
