// The canvas painters and the caption painter, read back from bitmaps.
#include <gtest/gtest.h>

#include "imaging/qt/CanvasPaint.h"
#include "imaging/qt/ShadowAttr.h"
#include "platform/vcl/Bitmap.h"

namespace {

// Turns a bitmap into a QImage so that two canvases can be compared as a whole with ==. PixelColor
// keeps red in the low byte while qRgb takes red first, so the bytes are picked apart: clRed,
// 0x0000FF, becomes qRgb(255, 0, 0).
QImage Snapshot(TBitmap& b) {
    b.Dormant();
    QImage img(b.Width(), b.Height(), QImage::Format_RGB32);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const uint32_t c = b.PixelColor(x, y);
            img.setPixel(x, y, qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255));
        }
    return img;
}

// A bitmap with some structure, so that inversions and frames show.
std::unique_ptr<TBitmap> Pattern(int w, int h) {
    // At 20 x 16 each channel stays in a byte, with 19 * 13 = 247, 15 * 17 = 255 and 34 * 5 = 170
    // at the far corner. Neighbouring pixels differ, so a line that is shifted or drawn twice
    // changes the snapshot.
    auto b = std::make_unique<TBitmap>(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixelColor(x, y, static_cast<uint32_t>(RGB(x * 13, y * 17, (x + y) * 5)));
    return b;
}

// An inverting pen is its own undo, which is how a dragged outline can be removed without a
// repaint. The second call must therefore hit exactly the pixels of the first.
TEST(Painters, InvertDotRectTwiceRestoresTheCanvas) {
    auto b = Pattern(30, 20);
    const QImage before = Snapshot(*b);
    DrawInvertDotRect(b->Canvas(), Rect(3, 2, 25, 17));
    // Without this check a painter that draws nothing would pass the comparison at the end.
    EXPECT_NE(Snapshot(*b), before);
    // The pen has to come back in copy mode and one pixel wide, or whatever is drawn next on this
    // canvas would be inverted or too thick.
    EXPECT_EQ(b->Canvas().Pen().Mode(), pmCopy);
    EXPECT_EQ(b->Canvas().Pen().Width(), 1);
    DrawInvertDotRect(b->Canvas(), Rect(3, 2, 25, 17));
    EXPECT_EQ(Snapshot(*b), before);
}

TEST(Painters, AllFourSidesEqualTheEtchedFrame) {
    auto a = Pattern(20, 16), b = Pattern(20, 16);
    DrawEtchedFrame(a->Canvas(), Rect(2, 2, 18, 14));
    // Sides are bits joined with |, so an empty set is simply 0, as used further down.
    Draw3DFrameSides(b->Canvas(), Rect(2, 2, 18, 14),
                     Frame3DSet(c3dfTop) | Frame3DSet(c3dfBot) | Frame3DSet(c3dfLeft) | Frame3DSet(c3dfRight));
    EXPECT_EQ(Snapshot(*a), Snapshot(*b));
    // The etched frame: highlight one pixel in and down, dark shadow at the rectangle's own top-left.
    EXPECT_EQ(a->PixelColor(2, 2), static_cast<uint32_t>(ColorToRGB(cl3DDkShadow)));
    // Right and bottom are exclusive, so (17,13) is the last pixel inside Rect(2, 2, 18, 14). The
    // highlight frame ends there and the dark one a pixel earlier, at (16,12).
    EXPECT_EQ(a->PixelColor(17, 13), static_cast<uint32_t>(ColorToRGB(clBtnHighlight)));
    EXPECT_EQ(a->PixelColor(16, 12), static_cast<uint32_t>(ColorToRGB(cl3DDkShadow)));
    auto c = Pattern(20, 16);
    const QImage before = Snapshot(*c);
    Draw3DFrameSides(c->Canvas(), Rect(2, 2, 18, 14), 0);
    EXPECT_EQ(Snapshot(*c), before);
}

// Draws on a new, white bitmap, so white in an expectation means untouched.
TEST(Painters, SingleSideDrawsOnlyThatEdge) {
    TBitmap b(20, 16, 24);
    Draw3DFrameSides(b.Canvas(), Rect(2, 2, 18, 14), Frame3DSet(c3dfTop));
    // D's top edge from (2,2) to (16,2) without its end, L's from (3,3) to (17,3).
    EXPECT_EQ(b.PixelColor(2, 2), static_cast<uint32_t>(ColorToRGB(cl3DDkShadow)));
    // The line runs to x = 16 but leaves out its end point, so 15 is the last dark pixel and 16
    // stays white.
    EXPECT_EQ(b.PixelColor(15, 2), static_cast<uint32_t>(ColorToRGB(cl3DDkShadow)));
    EXPECT_EQ(b.PixelColor(16, 2), static_cast<uint32_t>(clWhite));
    EXPECT_EQ(b.PixelColor(3, 3), static_cast<uint32_t>(ColorToRGB(clBtnHighlight)));
    // This pixel would belong to the left edge, which is not in the set.
    EXPECT_EQ(b.PixelColor(2, 5), static_cast<uint32_t>(clWhite));
}

TEST(Painters, ThickFrameIsThreePixelsInsideTheRect) {
    TBitmap b(12, 12, 24);
    DrawSelectedFrame(Rect(0, 0, 12, 12), b.Canvas());
    // Row 5 is clear of the top and bottom bars, so only the side bars are met: columns 0 to 2 and
    // 9 to 11, with 3 to 8 left white.
    for (int x : {0, 1, 2, 11}) EXPECT_EQ(b.PixelColor(x, 5), static_cast<uint32_t>(clThumbSelected)) << x;
    EXPECT_EQ(b.PixelColor(3, 5), static_cast<uint32_t>(clWhite));
    EXPECT_EQ(b.PixelColor(8, 5), static_cast<uint32_t>(clWhite));
    EXPECT_EQ(b.PixelColor(9, 5), static_cast<uint32_t>(clThumbSelected));
}

TEST(Painters, TriangleDirections) {
    // For direction 0 the tip is (5,0) and the middle of the base (5,10), so the mark points up. 1
    // and 7 both point down, 2 left and 3 right.
    struct Case {
        int direction;
        TPoint tip, base;
    } cases[] = {
        {0, {5, 0}, {5, 10}}, {1, {5, 10}, {5, 0}}, {7, {5, 10}, {5, 0}}, {2, {0, 5}, {10, 5}}, {3, {10, 5}, {0, 5}}};
    for (const Case& c : cases) {
        // One pixel larger than the rectangle, because the outline reaches coordinate 10 and that
        // pixel is read back.
        TBitmap b(11, 11, 24);
        DrawTriangleMark(b.Canvas(), Rect(0, 0, 10, 10), clBlack, c.direction, clRed);
        EXPECT_EQ(b.PixelColor(c.tip.X, c.tip.Y), static_cast<uint32_t>(clBlack)) << c.direction;
        // The fill is probed at two thirds of the way from tip to base, where the triangle is wide
        // enough to be clear of its outline. For direction 0 that is ((5 + 10) / 3, (0 + 20) / 3)
        // = (5, 6).
        EXPECT_EQ(b.PixelColor(c.base.X, c.base.Y), static_cast<uint32_t>(clBlack)) << c.direction;
        // Between the tip and the base the triangle is filled.
        EXPECT_EQ(b.PixelColor((c.tip.X + 2 * c.base.X) / 3, (c.tip.Y + 2 * c.base.Y) / 3),
                  static_cast<uint32_t>(clRed))
            << c.direction;
    }
}

TEST(Painters, CalcTextRectOfEmptyTextHasNoWidth) {
    TBitmap b(8, 8, 24);
    TRect r;
    CalcTextRect(b.Canvas(), "", r);
    EXPECT_EQ(r.Width(), 0);
    // The same rectangle is passed again, so the result must not depend on what the first call
    // left in it. The line break has to give two full line heights.
    CalcTextRect(b.Canvas(), "ab\ncd", r);
    EXPECT_EQ(r.Height(), 2 * b.Canvas().TextHeight("ab"));
    int w = 0, h = 0;
    // Only lower limits are checked, since exact text metrics depend on how the font is rendered.
    MeasureTextWithFont("Hello", "DejaVu Sans", 10, w, h);
    EXPECT_GT(w, 20);
    EXPECT_GT(h, 10);
}

// Count of pixels of one colour.
int Count(TBitmap& b, TColor c) {
    int n = 0;
    // The match is exact, so smoothed edge pixels that blend text and background are not counted.
    // ColorToRGB lets callers pass system colours such as clBtnShadow, whose constants are not
    // pixel values themselves.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.PixelColor(x, y) == static_cast<uint32_t>(ColorToRGB(c));
    return n;
}

TEST(Painters, ShadowTextDisabledIsOneTextInButtonShadow) {
    TBitmap on(80, 24, 24), off(80, 24, 24);
    // Black is none of the colours counted below, so whatever Count finds was put there by the
    // text painters.
    for (TBitmap* b : {&on, &off}) {
        b->Canvas().Brush().SetColor(clBlack);
        b->Canvas().FillRect(Rect(0, 0, 80, 24));
        b->Canvas().Font().SetColor(clYellow);
        b->Canvas().Font().SetHeight(-13);
    }
    // Each painter gets its own rectangle, because the left-aligned one changes the rectangle
    // passed in. The last check reads the new width from r1: the text plus one pixel for the
    // shadow.
    TRect r1 = Rect(0, 0, 80, 24), r2 = r1;
    DrawShadowTextLeft(on.Canvas(), r1, "Text", true, true);
    DrawShadowText(off.Canvas(), r2, "Text", false, true, 0, clRed);
    EXPECT_GT(Count(on, clYellow), 0);
    // No shadow colour was passed to DrawShadowTextLeft, so this light grey is its default.
    EXPECT_GT(Count(on, RGB(230, 230, 230)), 0);
    EXPECT_EQ(Count(off, clRed), 0);
    EXPECT_EQ(Count(off, clYellow), 0);
    EXPECT_GT(Count(off, clBtnShadow), 0);
    EXPECT_EQ(r1.Right - r1.Left, on.Canvas().TextWidth("Text") + 1);
}

TEST(Painters, MaskedIconWithAndWithoutMask) {
    TBitmap pic(2, 1, 24), mask(2, 1, 24);
    pic.SetPixelColor(0, 0, static_cast<uint32_t>(clRed));
    // White is needed here: inverted blue xor-ed with white is blue again, while a black pixel
    // would leave the inverted background behind.
    pic.SetPixelColor(1, 0, static_cast<uint32_t>(clWhite));   // white where the mask lets through
    mask.SetPixelColor(0, 0, static_cast<uint32_t>(clBlack));  // opaque
    mask.SetPixelColor(1, 0, static_cast<uint32_t>(clWhite));  // see-through
    TBitmap target(4, 1, 24);
    target.Canvas().Brush().SetColor(clBlue);
    target.Canvas().FillRect(Rect(0, 0, 4, 1));
    DrawMaskedIcon(target.Canvas(), {&pic, &mask}, Point(1, 0));
    EXPECT_EQ(target.PixelColor(1, 0), static_cast<uint32_t>(clRed));
    EXPECT_EQ(target.PixelColor(2, 0), static_cast<uint32_t>(clBlue));
    // The raster operations used for masking must not stay set on the canvas.
    EXPECT_EQ(target.Canvas().CopyMode(), cmSrcCopy);
    // Without a mask: inverted, then the picture xor-ed over it.
    DrawMaskedIcon(target.Canvas(), {&pic, nullptr}, Point(0, 0));
    // Blue 0xFF0000 inverted is 0x00FFFF, and xor with red 0x0000FF gives 0x00FF00.
    EXPECT_EQ(target.PixelColor(0, 0), static_cast<uint32_t>(0xFFFFFF ^ clBlue ^ clRed));
    // This pixel still holds the red of the first drawing, so the order of the two calls matters.
    // White undoes the inversion and red remains.
    EXPECT_EQ(target.PixelColor(1, 0), static_cast<uint32_t>(0xFFFFFF ^ clRed ^ clWhite));
}

// The picture is red in column 0, blue in columns 1 and 2, and white in column 3. To cover 4 x 4
// it is scaled by 2 to 8 x 4, and two pixels are cut off at either side. A plain stretch would
// show red at (2,2) and white at (5,5).
TEST(Painters, BitmapCoverRectKeepsTheAspectAndClips) {
    TBitmap src(4, 2, 24);
    src.Canvas().Brush().SetColor(clRed);
    src.Canvas().FillRect(Rect(0, 0, 1, 2));
    src.Canvas().Brush().SetColor(clBlue);
    src.Canvas().FillRect(Rect(1, 0, 3, 2));
    TBitmap target(10, 10, 24);
    DrawBitmapCoverRect(target.Canvas(), &src, Rect(2, 2, 6, 6));
    // A 4 x 2 picture covering a square keeps its middle half: all blue.
    EXPECT_EQ(target.PixelColor(2, 2), static_cast<uint32_t>(clBlue));
    EXPECT_EQ(target.PixelColor(5, 5), static_cast<uint32_t>(clBlue));
    EXPECT_EQ(target.PixelColor(6, 6), static_cast<uint32_t>(clWhite));
    EXPECT_EQ(target.PixelColor(1, 2), static_cast<uint32_t>(clWhite));
    // The clip that cuts off the overhang has to be removed again, or later drawing on the canvas
    // would be limited to this rectangle.
    EXPECT_FALSE(target.Canvas().HasClip());
}

TEST(ShadowAttr, WritersFireOnlyOnChange) {
    TShadowAttr a;
    int n = 0;
    a.OnChange = [&](TObject* s) {
        EXPECT_EQ(s, &a);
        ++n;
    };
    // White is the colour of a new object, so this write changes nothing and must stay silent.
    a.SetColor(clWhite);
    EXPECT_EQ(n, 0);
    a.SetColor(clBlack);
    EXPECT_EQ(n, 1);
    a.SetLayout(tlBottom);
    // Repeats the value just set, so the two layout writes add one call and the count ends at 2.
    a.SetLayout(tlBottom);
    EXPECT_EQ(n, 2);
}

TEST(ShadowAttr, AssignCopiesSomeAndFiresForEllipsis) {
    TShadowAttr a, b;
    b.SetEllipsis(elPath);
    b.SetColor(clRed);
    b.SetOffsetLeft(3);
    b.SetLayout(tlTop);
    b.SetTransparent(false);
    int n = 0;
    a.OnChange = [&](TObject*) { ++n; };
    // The first Assign reports twice, but the repeat below, when nothing differs any more, reports
    // once. Assign thus notifies even without a change.
    a.Assign(&b);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(a.Color(), clRed);
    EXPECT_EQ(a.OffsetLeft(), 3);
    EXPECT_EQ(a.Ellipsis(), elPath);
    // Layout and transparency are not copied: a keeps tlCenter and true although b was given other
    // values.
    EXPECT_EQ(a.Layout(), tlCenter);
    EXPECT_TRUE(a.Transparent());
    a.Assign(&b);
    EXPECT_EQ(n, 3);
    TPersistent other;
    EXPECT_THROW(a.Assign(&other), ETovarelError);
}

// Renders a caption with the attribute object and, for comparison, with DrawText at a given place.
struct CaptionFixture {
    CaptionFixture() : a(60, 30, 24), b(60, 30, 24) {
        font.SetName("DejaVu Sans");
        font.SetColor(clBlack);
        // Looks for the first font height whose line is 13 pixels high, since the placement tests
        // count on that number. If none fits, the font keeps the last height tried, and the test
        // that needs 13 stops at its own ASSERT.
        for (int px = 6; px < 30; ++px) {
            font.SetHeight(-px);
            a.Canvas().Font().Assign(font);
            if (a.Canvas().TextHeight("Ag") == 13) return;
        }
    }
    void Direct(const TRect& r, unsigned flags) {
        b.Canvas().Font().Assign(font);
        // With a clear brush only the glyphs are drawn, like the transparent caption they are
        // compared with.
        b.Canvas().Brush().SetStyle(bsClear);
        // DrawText takes the rectangle by reference, so it works on a copy.
        TRect t = r;
        b.Canvas().DrawText("Ag", t, flags);
    }
    TBitmap a, b;
    TFont font;
};

TEST(ShadowAttr, ThirteenPixelTextInTwentyPixelBoxLandsThreeDown) {
    CaptionFixture f;
    ASSERT_EQ(f.a.Canvas().TextHeight("Ag"), 13);
    TShadowAttr attr;
    // With the shadow off the caption is a single text, which one DrawText call can reproduce.
    attr.SetShadowVisible(false);
    attr.SetAlign(tlLeft);
    attr.SetFontAndBackColor(&f.font, clBtnFace);
    attr.DrawCaption(&f.a.Canvas(), Rect(0, 0, 60, 20), Rect(0, 0, 0, 0), "Ag", true, false);
    // The layout is left at its default, centred: (20 - 13) / 2 = 3 in whole numbers, so the text
    // starts at y = 3.
    f.Direct(Rect(0, 3, 60, 23), DT_LEFT | DT_EXPANDTABS);
    EXPECT_EQ(Snapshot(f.a), Snapshot(f.b));
}

TEST(ShadowAttr, BoxRightStartsFourPixelsRightOfTheBox) {
    CaptionFixture f;
    TShadowAttr attr;
    attr.SetShadowVisible(false);
    attr.SetAlign(tlLeft);
    attr.SetLayout(tlTop);
    attr.SetBoxAlign(bxRight);
    attr.SetFontAndBackColor(&f.font, clBtnFace);
    attr.DrawCaption(&f.a.Canvas(), Rect(0, 0, 60, 20), Rect(0, 0, 13, 13), "Ag", true, false);
    // The box is 13 wide and the gap 4, so the text starts at x = 17. The top layout keeps y at 0.
    f.Direct(Rect(17, 0, 60, 20), DT_LEFT | DT_EXPANDTABS);
    EXPECT_EQ(Snapshot(f.a), Snapshot(f.b));
}

TEST(ShadowAttr, DisabledCaptionIsDrawnOnceInButtonShadow) {
    CaptionFixture f;
    f.font.SetColor(clYellow);
    TShadowAttr attr;
    attr.SetColor(clRed);
    attr.SetFontAndBackColor(&f.font, clBtnFace);
    f.a.Canvas().Font().SetColor(clLime);
    attr.DrawCaption(&f.a.Canvas(), Rect(0, 0, 60, 20), Rect(0, 0, 0, 0), "Ag", false, false);
    EXPECT_EQ(Count(f.a, clRed), 0);
    EXPECT_EQ(Count(f.a, clYellow), 0);
    EXPECT_GT(Count(f.a, clBtnShadow), 0);
    EXPECT_EQ(f.a.Canvas().Font().Color(), clLime);  // the canvas font is put back
    // The enabled drawing proves that red and yellow do appear with these settings, so the zero
    // counts above come from the disabled state.
    TBitmap shadow(60, 30, 24);
    attr.DrawCaption(&shadow.Canvas(), Rect(0, 0, 60, 20), Rect(0, 0, 0, 0), "Ag", true, false);
    EXPECT_GT(Count(shadow, clRed), 0);
    EXPECT_GT(Count(shadow, clYellow), 0);
}

TEST(ShadowAttr, OpaqueFillsTheCaptionRectWithTheBackColour) {
    TShadowAttr attr;
    attr.SetTransparent(false);
    TFont font;
    attr.SetFontAndBackColor(&font, clAqua);
    TBitmap b(40, 20, 24);
    // The text is empty on purpose: the background has to be filled even when there is nothing to
    // write. The far edges are exclusive, so (29,14) is filled and (30,14) is not.
    attr.DrawCaption(&b.Canvas(), Rect(5, 5, 30, 15), Rect(0, 0, 0, 0), "", true, false);
    EXPECT_EQ(b.PixelColor(5, 5), static_cast<uint32_t>(clAqua));
    EXPECT_EQ(b.PixelColor(29, 14), static_cast<uint32_t>(clAqua));
    EXPECT_EQ(b.PixelColor(30, 14), static_cast<uint32_t>(clWhite));
}

}  // namespace
