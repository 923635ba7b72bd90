// Drawing outside Paint, painting part of a control, the classic button frame and gradients.
#include <QTest>

#include "VclFixture.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

using Drawing = VclTest;

// Turns a colour, system colours such as clBtnFace included, into the plain RGB number that
// PixelColor results are compared with.
uint32_t C(TColor c) { return static_cast<uint32_t>(ColorToRGB(c)); }

// Paints itself blue and remembers the clip rectangle of each paint.
class TBlueBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // One clip per paint in painting order, so the tests clear it just before the step they
    // measure.
    std::vector<TRect> Clips;

protected:
    // The clip is noted before the fill. The fill covers the whole client area whatever the clip
    // is, so Clips tells which part was asked for.
    void Paint() override {
        Clips.push_back(Canvas().ClipRect());
        Canvas().Brush().SetColor(clBlue);
        Canvas().FillRect(ClientRect());
    }
};

TEST_F(Drawing, DrawingOutsidePaintIsShownOverTheLookUntilInvalidated) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 80);
    auto* box = AddControl<TBlueBox>(form, Bounds(10, 10, 40, 30));
    ASSERT_TRUE(ShowAndExpose(form));
    EXPECT_EQ(ShownAt(box, 20, 20), clBlue);
    // Drawn "at once", from a mouse handler say: a red corner over the blue look.
    box->Canvas().Brush().SetColor(clRed);
    // The box is 40 by 30, so (2, 2) lies in this red corner and (20, 20) stays outside it.
    box->Canvas().FillRect(Rect(0, 0, 5, 5));
    // Runs the pending paints, which must not wipe out the red corner.
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownAt(box, 2, 2), clRed);
    EXPECT_EQ(ShownAt(box, 20, 20), clBlue);
    // A second drawing adds to the first.
    box->Canvas().Brush().SetColor(clLime);
    box->Canvas().FillRect(Rect(30, 20, 40, 30));
    EXPECT_EQ(ShownAt(box, 2, 2), clRed);
    EXPECT_EQ(ShownAt(box, 35, 25), clLime);
    // Drops both drawings at once: after the next paint the two points are blue again.
    box->Invalidate();
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownAt(box, 2, 2), clBlue);
    EXPECT_EQ(ShownAt(box, 35, 25), clBlue);
}

TEST_F(Drawing, RepaintAndInvalidateOfARectangle) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 80);
    auto* box = AddControl<TBlueBox>(form, Bounds(0, 0, 60, 40));
    ASSERT_TRUE(ShowAndExpose(form));
    // Runs the paints left over from showing the form, which would otherwise add clips after the
    // clear.
    QCoreApplication::processEvents();
    box->Clips.clear();
    box->Repaint(Rect(5, 6, 15, 20));
    ASSERT_EQ(box->Clips.size(), 1u);  // painted before returning
    EXPECT_EQ(box->Clips[0], Rect(5, 6, 15, 20));
    box->Clips.clear();
    // Only queues the paint, so Clips is still empty until the event loop runs.
    box->Invalidate(Rect(30, 0, 40, 10));
    EXPECT_TRUE(box->Clips.empty());
    QTest::qWait(20);
    ASSERT_FALSE(box->Clips.empty());
    // Compares the last clip and not the count, as the wait may bring more than one paint.
    EXPECT_EQ(box->Clips.back(), Rect(30, 0, 40, 10));
}

TEST_F(Drawing, ButtonFrameRaisedAndPushed) {
    struct Case {
        bool pushed;
        // Two rings, each one pixel wide. The pushed frame uses the raised frame's four colours in
        // reverse order.
        TColor outerTopLeft, innerTopLeft, innerBottomRight, outerBottomRight;
    } cases[] = {{false, clBtnHighlight, cl3DLight, clBtnShadow, cl3DDkShadow},
                 {true, cl3DDkShadow, clBtnShadow, cl3DLight, clBtnHighlight}};
    for (const Case& c : cases) {
        // The frame covers 1..10 by 1..8, as right and bottom are exclusive, and leaves one yellow
        // pixel all round.
        TBitmap b(12, 10, 24);
        b.Canvas().Brush().SetColor(clYellow);
        b.Canvas().FillRect(Rect(0, 0, 12, 10));
        b.Canvas().Pen().SetColor(clRed);
        DrawButtonFrame(b.Canvas(), Rect(1, 1, 11, 9), c.pushed);
        EXPECT_EQ(b.Canvas().Pen().Color(), clRed);  // pen and brush kept
        EXPECT_EQ(b.Canvas().Brush().Color(), clYellow);
        // Comes after the last drawing and before the first PixelColor, the order the bitmap tests
        // keep.
        b.Dormant();
        EXPECT_EQ(b.PixelColor(0, 0), C(clYellow)) << c.pushed;  // nothing outside the rectangle
        EXPECT_EQ(b.PixelColor(11, 9), C(clYellow));
        EXPECT_EQ(b.PixelColor(1, 1), C(c.outerTopLeft)) << c.pushed;
        EXPECT_EQ(b.PixelColor(5, 1), C(c.outerTopLeft));
        EXPECT_EQ(b.PixelColor(2, 2), C(c.innerTopLeft));
        EXPECT_EQ(b.PixelColor(9, 7), C(c.innerBottomRight));
        EXPECT_EQ(b.PixelColor(10, 8), C(c.outerBottomRight));
        EXPECT_EQ(b.PixelColor(10, 1), C(c.outerBottomRight));  // the top-right corner is the bottom's
        // The inside is filled too: without that this pixel would still be yellow.
        EXPECT_EQ(b.PixelColor(5, 5), C(clBtnFace));
    }
}

TEST_F(Drawing, TwoColourGradientVerticalAndHorizontal) {
    for (bool vertical : {true, false}) {
        TBitmap b(8, 8, 24);
        // 4 lines from (0, 100, 200) to (200, 0, 40), inside a 2-pixel margin.
        const TRect r = Rect(2, 2, 6, 6);
        b.Canvas().Brush().SetColor(clWhite);
        // The end colour itself is not reached: the last of the 4 lines, i = 3, is RGB(150, 25,
        // 80).
        FillGradientRect(b.Canvas(), r, RGB(0, 100, 200), RGB(200, 0, 40), vertical);
        b.Dormant();
        for (int i = 0; i < 4; ++i) {
            // i steps along the gradient, while the fixed 3 is a point inside the rectangle on the
            // other axis.
            const int x = vertical ? 3 : 2 + i, y = vertical ? 2 + i : 3;
            // Start and end are weighted 4 - i to i, with integer division: i = 1 gives RGB(50,
            // 75, 160).
            const uint32_t expect =
                static_cast<uint32_t>(RGB(200 * i / 4, 100 * (4 - i) / 4, (200 * (4 - i) + 40 * i) / 4));
            EXPECT_EQ(b.PixelColor(x, y), expect) << vertical << " line " << i;
        }
        // Lines run across the whole rectangle and stop at its edges.
        EXPECT_EQ(b.PixelColor(vertical ? 5 : 3, vertical ? 3 : 5), b.PixelColor(vertical ? 2 : 3, vertical ? 3 : 2));
        // (1, 1) and (6, 6) touch the rectangle's corners from outside, so the white margin must
        // be intact there.
        EXPECT_EQ(b.PixelColor(1, 1), 0xFFFFFFu);
        EXPECT_EQ(b.PixelColor(6, 6), 0xFFFFFFu);
        EXPECT_EQ(b.Canvas().Brush().Color(), clWhite);
    }
}

}  // namespace
