/*
 * Checks the rectangle, form and canvas helpers against real forms and against pixels in small
 * images. The control tests compare bounds after each call, and the drawing tests paint into a
 * QImage, release the canvas and then look at single points. Sizes that depend on the font, frame
 * or monitor are read at run time and not written in as fixed numbers.
 */
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include "base/core/FitRects.h"
#include "base/qt/forms/WindowHelpers.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

namespace {

// Counts SetBounds calls that reach the control.
class TCountingPanel : public TPanel {
public:
    using TPanel::TPanel;
    // SetBounds is virtual, so a call made through a TControl reference is counted here too.
    void SetBounds(int left, int top, int width, int height) override {
        ++Calls;
        TPanel::SetBounds(left, top, width, height);
    }
    int Calls = 0;
};

}  // namespace

TEST(WindowHelpers, BoundsAreSetOnlyWhenTheyDiffer) {
    TForm form(nullptr);
    auto* a = new TCountingPanel(&form);
    a->SetParent(&form);
    // Creating the panel and giving it a parent may already have set bounds, so counting starts
    // afresh.
    a->Calls = 0;
    SetControlRect(*a, Rect(10, 20, 110, 70));
    EXPECT_EQ(ControlBoundsRect(*a), Rect(10, 20, 110, 70));
    SetControlRect(*a, Rect(10, 20, 110, 70));
    // The second call passed the same rectangle and must not have reached SetBounds.
    EXPECT_EQ(a->Calls, 1);
    auto* b = new TCountingPanel(&form);
    b->SetParent(&form);
    CopyControlBounds(*a, *b);
    EXPECT_EQ(b->BoundsRect(), Rect(10, 20, 110, 70));
}

TEST(WindowHelpers, FormsMoveAndFitAroundAPanel) {
    TForm form(nullptr);
    form.SetBounds(40, 50, 300, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(7, 9, 150, 90);
    // The frame is taken before the fit, since the expected form size is the panel's size plus
    // this frame. Without a frame the form would end at (190, 140).
    int frameW = form.Width() - form.ClientWidth(), frameH = form.Height() - form.ClientHeight();
    FitFormToPanel(form, *panel);
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 150, 90));
    EXPECT_EQ(form.BoundsRect(), Rect(40, 50, 40 + 150 + frameW, 50 + 90 + frameH));
    // The size of 995 by 994 in this rectangle is to be ignored; only its corner counts.
    MoveFormTo(form, Rect(5, 6, 1000, 1000));
    EXPECT_EQ(form.BoundsRect(), Rect(5, 6, 5 + 150 + frameW, 6 + 90 + frameH)) << "the size stays";
}

TEST(WindowHelpers, FormsAreCentredOnTheNearestMonitor) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    QRect g = screen->availableGeometry();
    // QRect::right() is left + width - 1, so the exclusive edges are worked out from the width and
    // height instead.
    TRect area = Rect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    EXPECT_EQ(MonitorWorkAreaAt(Point(g.left() + 1, g.top() + 1)), area);
    EXPECT_EQ(MonitorWorkAreaAt(Point(-100000, -100000)), area) << "the nearest monitor";
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 60);
    EXPECT_EQ(CenterFormOnMonitor(Point(g.left(), g.top()), form), CenterSizeInArea(area, 100, 60));
}

TEST(WindowHelpers, OutlineLinesEndBeforeTheirLastPoint) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(&image);
        canvas.Pen().SetColor(clBlack);
        DrawRectOutline(Rect(2, 3, 12, 15), canvas);
        canvas.Release();
    }
    auto black = [&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
    // The top line covers x = 2 to 11 and stops short of 12; that point is black because the right
    // edge starts there.
    EXPECT_TRUE(black(2, 3) && black(11, 3) && black(12, 3)) << "top, then the right edge's start";
    EXPECT_TRUE(black(2, 15) && black(11, 15));
    EXPECT_TRUE(black(2, 14) && black(12, 14));
    // The bottom line ends at x = 11 and the right one at y = 14, so neither reaches this corner.
    EXPECT_FALSE(black(12, 15)) << "the far corner is nobody's";
    EXPECT_FALSE(black(7, 9));
}

TEST(WindowHelpers, TextAndDigitsAreMeasuredInTheCanvasFont) {
    QImage image(10, 10, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Font().SetSize(12);
    // Both texts are measured before the table is filled, as a reference for its entry at size 12.
    TRect one = MeasureTextRect("0", canvas), two = MeasureTextRect("00", canvas);
    EXPECT_EQ(one.Left, 0);
    EXPECT_EQ(one.Top, 0);
    EXPECT_GT(one.Width(), 0);
    EXPECT_EQ(two.Width(), 2 * one.Width());
    TDigitSizeTable table;
    MeasureDigitSizes(table, canvas);
    EXPECT_EQ(canvas.Font().Size(), 12) << "restored";
    EXPECT_EQ(table.Width(12), one.Width());
    EXPECT_EQ(table.Height(12), one.Height());
    EXPECT_LT(table.Height(10), table.Height(100));
}

TEST(WindowHelpers, PrintTilesDrawTheGridAndTheCaption) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    TPrintTiles tiles;
    // A sheet of 100 by 150 in tiles of 50 by 50 has two columns and three rows. Drawn from (10,
    // 10), its inner lines lie at x = 60 and at y = 60 and 110, and its last column of pixels at x
    // = 109.
    CalcPrintTiles(100, 150, 50, 50, tiles);
    tiles.Caption = "A4";
    {
        TCanvas canvas(&image);
        canvas.Brush().SetStyle(bsClear);
        DrawPrintTiles(canvas, 100, 150, 50, 50, 10, 10, tiles);
        canvas.Release();
    }
    // A grey limit, not pure black, lets the softened edges of letters count as dark.
    auto black = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };
    EXPECT_TRUE(black(10, 100) && black(109, 100)) << "sheet sides";
    EXPECT_TRUE(black(60, 130)) << "the vertical grid line between the two columns";
    EXPECT_TRUE(black(90, 60)) << "a horizontal grid line";
    int dark = 0;
    // This area starts where the caption box does, 3 points inside the sheet, and ends before the
    // first grid line at 60, so dark points in it come from the text.
    for (int y = 13; y < 30; ++y)
        for (int x = 13; x < 40; ++x) dark += black(x, y);
    EXPECT_GT(dark, 5) << "the caption";
    EXPECT_FALSE(black(150, 150)) << "nothing outside the sheet";
}
