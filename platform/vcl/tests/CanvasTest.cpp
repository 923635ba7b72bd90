// Canvas drawing read back from image memory: edges, lines, pen modes, text, stretching.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/DibImage.h"

namespace {

// A bitmap to draw on; expectations read its pixels back from the bitmap's own memory.
struct Surface {
    explicit Surface(int w = 20, int h = 20) : bmp(w, h, 24), canvas(bmp.Canvas()) {}
    TColor At(int x, int y) {
        // The bitmap is read, not the canvas, and Dormant comes before the read. PixelColor has
        // red in the low byte, as TColor does, so a cast is enough.
        bmp.Dormant();
        return static_cast<TColor>(bmp.PixelColor(x, y));
    }
    // A copy of the pixels, for whole-picture comparisons.
    QImage Snapshot() {
        bmp.Dormant();
        // The deep copy keeps later drawing on the bitmap from changing a snapshot already taken.
        return TDibImage(bmp).Image().copy();
    }
    // Pixels of the given colour as a string of rows, for compact expectations.
    std::string Mask(TColor c, int w, int h) {
        // Rows end in a newline, the last one included, so expected strings must end in one too.
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) s += At(x, y) == c ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    // Must stay declared before canvas: members are initialised in declaration order, and canvas
    // is bound to bmp.Canvas().
    TBitmap bmp;
    TCanvas& canvas;
};

TEST(Canvas, FillRectExcludesRightAndBottom) {
    Surface s;
    s.canvas.Brush().SetColor(clRed);
    // Fills columns 2 to 4 and rows 3 to 5, so (4, 5) is the last red pixel and (5, 5) and (4, 6)
    // lie just outside.
    s.canvas.FillRect(Rect(2, 3, 5, 6));
    EXPECT_EQ(s.At(2, 3), clRed);
    EXPECT_EQ(s.At(4, 5), clRed);
    EXPECT_EQ(s.At(5, 5), clWhite);
    EXPECT_EQ(s.At(4, 6), clWhite);
    EXPECT_EQ(s.At(1, 3), clWhite);
}

TEST(Canvas, LineToLeavesOutTheEndPoint) {
    // Horizontal lines run both ways, then one vertical and two diagonals, since the left-out end
    // must follow the direction of drawing and not the larger coordinate.
    struct Case {
        TPoint a, b;
    } cases[] = {{{1, 1}, {5, 1}}, {{5, 2}, {1, 2}}, {{2, 0}, {2, 4}}, {{0, 0}, {4, 4}}, {{4, 0}, {0, 4}}};
    for (const Case& c : cases) {
        Surface s(8, 8);
        s.canvas.Pen().SetColor(clBlack);
        s.canvas.MoveTo(c.a.X, c.a.Y);
        s.canvas.LineTo(c.b.X, c.b.Y);
        EXPECT_EQ(s.At(c.a.X, c.a.Y), clBlack);
        EXPECT_EQ(s.At(c.b.X, c.b.Y), clWhite) << c.b.X << "," << c.b.Y;
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) n += s.At(x, y) == clBlack;
        // A line without its end point has as many pixels as its longer extent: (1,1) to (5,1)
        // covers x = 1 to 4, which is 4. The pen position still moves to the end point itself.
        EXPECT_EQ(n, std::max(std::abs(c.b.X - c.a.X), std::abs(c.b.Y - c.a.Y)));
        EXPECT_TRUE(SamePoint(s.canvas.PenPos(), c.b));
    }
}

TEST(Canvas, RectangleOutlineAndFill) {
    Surface s(6, 5);
    s.canvas.Pen().SetColor(clBlack);
    s.canvas.Brush().SetColor(clBlack);
    // The second colour replaces the first before anything is drawn, so the fill must be red.
    s.canvas.Brush().SetColor(clRed);
    // The outline runs through columns 0 and 4 and rows 0 and 3, which leaves columns 1 to 3 of
    // rows 1 and 2 for the brush.
    s.canvas.Rectangle(0, 0, 5, 4);
    EXPECT_EQ(s.Mask(clBlack, 6, 5), "#####.\n#...#.\n#...#.\n#####.\n......\n");
    EXPECT_EQ(s.Mask(clRed, 6, 5), "......\n.###..\n.###..\n......\n......\n");
}

TEST(Canvas, FrameRectUsesBrush) {
    Surface s(5, 5);
    s.canvas.Brush().SetColor(clBlue);
    // The frame is one pixel wide and lies inside the rectangle: columns 0 and 3, rows 0 and 2.
    s.canvas.FrameRect(Rect(0, 0, 4, 3));
    EXPECT_EQ(s.Mask(clBlue, 5, 4), "####.\n#..#.\n####.\n.....\n");
}

TEST(Canvas, ThickPenIsCentredOnTheOutline) {
    Surface s(9, 9);
    // The pen colour is left at its default, which the mask below expects to be black.
    s.canvas.Pen().SetWidth(3);
    // A clear brush leaves the inside alone, so the hole in columns and rows 3 and 4 stays visible
    // in the mask.
    s.canvas.Brush().SetStyle(bsClear);
    s.canvas.Rectangle(1, 1, 7, 7);
    // The outline runs through columns and rows 1 and 6; a 3-pixel pen covers one pixel either side.
    EXPECT_EQ(s.Mask(clBlack, 9, 9),
              "########.\n########.\n########.\n###..###.\n###..###.\n########.\n########.\n########.\n.........\n");
}

TEST(Canvas, NotModeTwiceRestores) {
    Surface s(12, 12);
    s.canvas.Brush().SetColor(RGB(10, 200, 30));
    // Only the left half is filled, so the outline crosses both a coloured and a white ground.
    s.canvas.FillRect(Rect(0, 0, 6, 12));
    const QImage before = s.Snapshot();
    s.canvas.Brush().SetStyle(bsClear);
    s.canvas.Pen().SetMode(pmNot);
    s.canvas.Pen().SetStyle(psDot);
    s.canvas.Rectangle(1, 1, 10, 10);
    // Shows that the first rectangle changed something; otherwise the comparison after the second
    // would prove nothing.
    EXPECT_NE(s.Snapshot(), before);
    // Inverting works per channel: 255 - 10 = 245, 255 - 200 = 55 and 255 - 30 = 225.
    EXPECT_EQ(s.At(1, 1), RGB(245, 55, 225));
    s.canvas.Rectangle(1, 1, 10, 10);
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(Canvas, XorPenMode) {
    Surface s(4, 4);
    s.canvas.Pen().SetMode(pmXor);
    s.canvas.Pen().SetColor(RGB(0xFF, 0x0F, 0x00));
    s.canvas.MoveTo(0, 0);
    s.canvas.LineTo(2, 0);
    // The ground is white, so each channel is 0xFF xor the pen's: 0xFF gives 0x00, 0x0F gives 0xF0
    // and 0x00 gives 0xFF.
    EXPECT_EQ(s.At(0, 0), RGB(0x00, 0xF0, 0xFF));
}

TEST(Canvas, ClipRectLimitsDrawing) {
    Surface s(10, 10);
    s.canvas.SetClipRect(Rect(2, 2, 4, 4));
    s.canvas.Brush().SetColor(clRed);
    // Asks for the whole surface, but only columns and rows 2 and 3 may turn red.
    s.canvas.FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(s.canvas.ClipRect(), Rect(2, 2, 4, 4));
    EXPECT_EQ(s.At(2, 2), clRed);
    EXPECT_EQ(s.At(4, 4), clWhite);
    EXPECT_EQ(s.At(1, 2), clWhite);
    s.canvas.ResetClip();
    // The pixel (0, 0) lay outside the old clip, so it turns red only if the clip is really gone.
    s.canvas.FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(s.At(0, 0), clRed);
}

TEST(Canvas, OriginShiftsDrawing) {
    Surface s(10, 10);
    s.canvas.MoveOrigin(3, 4);
    s.canvas.SetPixel(0, 0, clBlue);
    // At takes bitmap coordinates and sees the shifted place, while Pixel goes through the canvas
    // and its origin, so (0, 0) there names the same pixel.
    EXPECT_EQ(s.At(3, 4), clBlue);
    EXPECT_EQ(s.canvas.Pixel(0, 0), clBlue);
}

TEST(Canvas, TextOutFillsItsBoxWithASolidBrush) {
    Surface s(80, 30);
    s.canvas.Font().SetHeight(-12);
    s.canvas.Font().SetColor(clBlack);
    s.canvas.Brush().SetColor(clYellow);
    // Measured after the font is set, because the expected positions below are derived from this
    // extent.
    const TSize e = s.canvas.TextExtent("Hi");
    ASSERT_GT(e.cx, 0);
    s.canvas.TextOut(5, 5, "Hi");
    // The box covers x from 5 to 5 + cx - 1, so this is the first column to its right.
    EXPECT_EQ(s.At(5 + e.cx, 5), clWhite);
    EXPECT_EQ(s.At(5, 5 + e.cy - 1), clYellow);
    // Counts purely black pixels. The test asks for a handful, not an exact number, as the glyph
    // shapes depend on the font.
    int ink = 0;
    for (int y = 5; y < 5 + e.cy; ++y)
        for (int x = 5; x < 5 + e.cx; ++x) ink += s.At(x, y) == clBlack;
    EXPECT_GT(ink, 5);
    // The pen ends at the right edge of the text, at the same top.
    EXPECT_TRUE(SamePoint(s.canvas.PenPos(), Point(5 + e.cx, 5)));
}

TEST(Canvas, DrawTextCalcRect) {
    Surface s;
    s.canvas.Font().SetHeight(-12);
    const TSize one = s.canvas.TextExtent("abc");
    TRect r = Rect(3, 4, 2000, 2000);
    s.canvas.DrawText("abc\r\nab", r, DT_CALCRECT);
    // The top left corner stays. The right edge comes from the wider line, "abc", and the bottom
    // from two line heights.
    EXPECT_EQ(r, Rect(3, 4, 3 + one.cx, 4 + 2 * one.cy));
    r = Rect(3, 4, 2000, 2000);
    // As a single line, the line break in the text no longer adds to the height.
    s.canvas.DrawText("abc\r\nab", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Bottom, 4 + one.cy);
    r = Rect(0, 0, 2000, 2000);
    s.canvas.DrawText("", r, DT_CALCRECT);
    EXPECT_EQ(r.Right - r.Left, 0);
    r = Rect(0, 0, 2000, 2000);
    // A doubled ampersand stands for one, and a single one is only a prefix that takes no room, so
    // the measured text is "&ab".
    s.canvas.DrawText("&&a&b", r, DT_CALCRECT);
    EXPECT_EQ(r.Right, s.canvas.TextWidth("&ab"));
}

TEST(Canvas, DrawTextWordBreakBreaksAtSpacesAndBetweenJapaneseCharacters) {
    Surface s;
    s.canvas.Font().SetHeight(-12);
    const int lineH = s.canvas.TextExtent("Ag").cy;
    // Boxes and expected widths come from measured texts, not pixel numbers, so the cases do not
    // depend on the font's metrics. In the first case the box is one letter short, so the break
    // falls at the space, and the space does not count in the width.
    struct Case {
        const char* text;
        int box;  // the box's width, from a text that fits it
        int lines;
        int width;  // of the widest line
    } cases[] = {
        {"aaa bbb", s.canvas.TextWidth("aaa bb"), 2, std::max(s.canvas.TextWidth("aaa"), s.canvas.TextWidth("bbb"))},
        {"aaa bbb", s.canvas.TextWidth("aaa bbb"), 1, s.canvas.TextWidth("aaa bbb")},
        {"あいうえおかきくけこ", s.canvas.TextWidth("あいうえおか"), 2, s.canvas.TextWidth("あいうえおか")},
        // "。" does not begin a line: the character before it goes down with it.
        {"あいうえお。", s.canvas.TextWidth("あいうえお"), 2, s.canvas.TextWidth("あいうえ")},
        // A word wider than the box stays whole.
        {"abcdefghij", s.canvas.TextWidth("abc"), 1, s.canvas.TextWidth("abcdefghij")},
    };
    for (const Case& c : cases) {
        TRect r = Rect(0, 0, c.box, 2000);
        s.canvas.DrawText(c.text, r, DT_CALCRECT | DT_WORDBREAK);
        // The rectangle starts at 0, so Bottom is the height itself and Right the width of the
        // widest line.
        EXPECT_EQ(r.Bottom, c.lines * lineH) << c.text << " in " << c.box;
        EXPECT_EQ(r.Right, c.width) << c.text << " in " << c.box;
    }
}

TEST(Canvas, DrawTextAlignment) {
    // The ink of a centred, right-aligned and vertically centred text sits where the flags say.
    Surface s(100, 40);
    s.canvas.Font().SetHeight(-12);
    s.canvas.Font().SetColor(clBlack);
    s.canvas.Brush().SetStyle(bsClear);
    const TSize e = s.canvas.TextExtent("W");
    // x and y are where TextOut must put the letter to match the flags; the halves use integer
    // division, so the rounding is part of the expectation.
    struct Case {
        unsigned flags;
        int x, y;
    } cases[] = {{DT_LEFT, 0, 0},
                 {DT_CENTER, (100 - e.cx) / 2, 0},
                 {DT_RIGHT, 100 - e.cx, 0},
                 {DT_SINGLELINE | DT_VCENTER, 0, (40 - e.cy) / 2},
                 {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 100 - e.cx, 40 - e.cy}};
    for (const Case& c : cases) {
        // One surface is drawn with DrawText, the other with TextOut at the computed place. Equal
        // pictures prove the position without knowing the glyph's shape.
        Surface a(100, 40), b(100, 40);
        for (Surface* x : {&a, &b}) {
            x->canvas.Font().SetHeight(-12);
            x->canvas.Font().SetColor(clBlack);
            x->canvas.Brush().SetStyle(bsClear);
        }
        TRect r = Rect(0, 0, 100, 40);
        a.canvas.DrawText("W", r, c.flags);
        b.canvas.TextOut(c.x, c.y, "W");
        EXPECT_EQ(a.Snapshot(), b.Snapshot()) << c.flags;
    }
}

TEST(Canvas, DrawTextEllipsisShortens) {
    Surface s(60, 20);
    s.canvas.Font().SetHeight(-12);
    TRect r = Rect(0, 0, 40, 20);
    // Only bounds are checked, since the number of letters that fit into 40 pixels depends on the
    // font.
    s.canvas.DrawText("a rather long caption", r, DT_CALCRECT | DT_END_ELLIPSIS | DT_SINGLELINE);
    EXPECT_LE(r.Right, 40);
    EXPECT_GT(r.Right, 0);
}

TEST(Canvas, StretchImageNearest) {
    Surface s(8, 8);
    QImage src(2, 2, QImage::Format_BGR888);
    src.setPixelColor(0, 0, Qt::red);
    src.setPixelColor(1, 0, Qt::green);
    src.setPixelColor(0, 1, Qt::blue);
    src.setPixelColor(1, 1, Qt::black);
    // Doubling 2x2 pixels gives blocks of 2x2: red covers (2,2) to (3,3), green starts at x = 4
    // and blue at y = 4.
    s.canvas.DrawImage(Rect(2, 2, 6, 6), src, Rect(0, 0, 2, 2));
    EXPECT_EQ(s.At(2, 2), clRed);
    EXPECT_EQ(s.At(3, 3), clRed);
    // Qt::green is the full-strength green, which is clLime here, not clGreen.
    EXPECT_EQ(s.At(4, 3), clLime);
    EXPECT_EQ(s.At(3, 4), clBlue);
    EXPECT_EQ(s.At(5, 5), clBlack);
    EXPECT_EQ(s.At(6, 6), clWhite);
    EXPECT_EQ(s.At(1, 2), clWhite);
}

TEST(Canvas, UnscaledPartsOf24BitImagesKeepTheirColoursAndPlace) {
    // The two formats store red and blue in opposite byte order, so a swapped copy fails for one
    // of them.
    for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB888}) {
        SCOPED_TRACE(format);
        QImage src(5, 4, format);
        // Red follows the column and green the row, so a part read from the wrong place shows up
        // as a wrong colour.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) src.setPixelColor(x, y, QColor(x * 50, y * 60, 200 - x * 10 - y));
        Surface s(8, 8);
        s.canvas.DrawImage(Rect(3, 2, 6, 4), src, Rect(1, 2, 4, 4));
        // The part starts at source pixel (1, 2), hence the offsets. The first target pixel, (3,
        // 2), must be RGB(50, 120, 188).
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(s.At(3 + x, 2 + y), RGB((x + 1) * 50, (y + 2) * 60, 200 - (x + 1) * 10 - (y + 2)))
                    << x << "," << y;
        EXPECT_EQ(s.At(2, 2), clWhite);
        EXPECT_EQ(s.At(6, 2), clWhite);
        EXPECT_EQ(s.At(3, 4), clWhite);
    }
}

TEST(Canvas, CopyModes) {
    QImage src(1, 1, QImage::Format_BGR888);
    src.setPixelColor(0, 0, QColor(0xF0, 0x0F, 0x33));
    // The ground is 0x55 in every channel. For red, with 0xF0 as source, and gives 0x50, xor 0xA5,
    // or 0xF5 and merge paint 0x5F, so the modes cannot be mistaken for each other.
    struct Case {
        TCopyMode mode;
        TColor expect;
    } cases[] = {{cmSrcCopy, RGB(0xF0, 0x0F, 0x33)},
                 {cmSrcAnd, RGB(0xF0 & 0x55, 0x0F & 0x55, 0x33 & 0x55)},
                 {cmSrcInvert, RGB(0xF0 ^ 0x55, 0x0F ^ 0x55, 0x33 ^ 0x55)},
                 {cmSrcPaint, RGB(0xF0 | 0x55, 0x0F | 0x55, 0x33 | 0x55)},
                 {cmDstInvert, RGB(0xAA, 0xAA, 0xAA)},
                 {cmMergePaint, RGB((~0xF0 | 0x55) & 255, (~0x0F | 0x55) & 255, (~0x33 | 0x55) & 255)},
                 {cmBlackness, clBlack},
                 {cmWhiteness, clWhite}};
    for (const Case& c : cases) {
        Surface s(2, 2);
        s.canvas.Brush().SetColor(RGB(0x55, 0x55, 0x55));
        s.canvas.FillRect(Rect(0, 0, 2, 2));
        s.canvas.SetCopyMode(c.mode);
        s.canvas.DrawImage(Rect(0, 0, 1, 1), src, Rect(0, 0, 1, 1));
        EXPECT_EQ(s.At(0, 0), c.expect) << std::hex << c.mode;
    }
}

TEST(Canvas, PolygonTriangleIsFilled) {
    Surface s(12, 12);
    s.canvas.Pen().SetColor(clBlack);
    s.canvas.Brush().SetColor(clRed);
    // Three points are enough, the polygon closes itself. (5, 7) lies inside, while (0, 0) is
    // within the bounding box but outside the triangle.
    s.canvas.Polygon({{0, 10}, {10, 10}, {5, 0}});
    EXPECT_EQ(s.At(0, 10), clBlack);
    EXPECT_EQ(s.At(10, 10), clBlack);
    EXPECT_EQ(s.At(5, 0), clBlack);
    EXPECT_EQ(s.At(5, 7), clRed);
    EXPECT_EQ(s.At(0, 0), clWhite);
}

}  // namespace
