// A form of custom-painted controls shown as a real X window: the screen's pixels of the window
// equal the form painted offscreen into a bitmap.
#include <QTest>
#include <gtest/gtest.h>

#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

// Paints a mix of fills, frames, a mark, a slanted line and a focus frame, so that one small
// control runs many canvas operations through both the screen and the offscreen path.
class TSwatch : public TCustomControl {
public:
    TSwatch(TComponent* owner, TColor c) : TCustomControl(owner), FColor(c) {}

protected:
    void Paint() override {
        TCanvas& c = Canvas();
        // The canvas keeps its pen between paints; the focus frame below leaves it 3 pixels wide.
        c.Pen().SetWidth(1);
        FillRectColor(c, ClientRect(), FColor);
        DrawEtchedFrame(c, ClientRect());
        DrawTriangleMark(c, Rect(4, 4, 14, 14), clBlack, 3, clYellow);
        c.Pen().SetColor(clNavy);
        c.MoveTo(0, Height() - 3);
        c.LineTo(Width(), 2);
        // A 12 by 12 square kept 2 pixels clear of the right and bottom edges; in the 60 by 50
        // swatch it spans 46 to 58 across and 36 to 48 down.
        DrawFocusFrame(Rect(Width() - 14, Height() - 14, Width() - 2, Height() - 2), c);
    }

private:
    TColor FColor;
};

class TCaption : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override {
        TCanvas& c = Canvas();
        FillRectColor(c, ClientRect(), clSilver);
        TRect r = ClientRect();
        c.Font().SetColor(clBlack);
        DrawShadowTextCenter(c, r, "Demo", true, true);
    }
};

TEST(DemoForm, RealWindowMatchesOffscreenRendering) {
    // Leaves the test here, before an application or a window is made, when there is no X server.
    NEED_DISPLAY();
    TApplication app;
    TForm form(nullptr);
    form.SetColor(clTeal);
    form.SetBounds(40, 40, 160, 120);
    auto* a = new TSwatch(&form, clRed);
    a->SetParent(&form);
    a->SetBounds(8, 8, 60, 50);
    auto* b = new TSwatch(&form, clLime);
    b->SetParent(&form);
    b->SetBounds(80, 8, 70, 50);
    auto* cap = new TCaption(&form);
    cap->SetParent(&form);
    cap->SetBounds(8, 70, 142, 40);
    ASSERT_TRUE(realx::ShowDrawn(form));
    // Events run for 200 ms before the screen is read, so that late paints are included.
    const QImage shot = realx::ShotOf(form, 200);
    // The size is asserted, not just expected, because the loops below read pixels up to (159,
    // 119).
    ASSERT_EQ(shot.width(), 160);
    ASSERT_EQ(shot.height(), 120);
    TBitmap offscreen(160, 120, 24);
    // Runs the same Paint methods into memory, so a difference from the shot comes from the way to
    // the screen and not from the drawing code.
    form.PaintTo(offscreen.Canvas(), 0, 0);
    offscreen.Dormant();
    // Probes on edges, frames, the line and the text area.
    const TPoint probes[] = {{0, 0},   {8, 8},   {9, 9},    {66, 56},  {67, 57}, {12, 9},  {30, 30},
                             {60, 45}, {85, 20}, {149, 57}, {150, 58}, {20, 80}, {79, 90}, {159, 119}};
    // The points sit on both sides of edges. The first swatch covers x 8 to 67 and y 8 to 57, so
    // (8, 8) and (67, 57) are its corners; (149, 57) is the last pixel of the second swatch and
    // (150, 58) is already form.
    for (const TPoint& p : probes) {
        const QColor s = shot.pixelColor(p.X, p.Y);
        // Rebuilding the colour from red, green and blue drops the shot's alpha and gives the same
        // layout that PixelColor returns.
        EXPECT_EQ(static_cast<uint32_t>(RGB(s.red(), s.green(), s.blue())), offscreen.PixelColor(p.X, p.Y))
            << p.X << "," << p.Y;
    }
    // And the whole picture, so that no probe hides a difference elsewhere.
    int differ = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const QColor s = shot.pixelColor(x, y);
            // The comparison adds 0 or 1, so 19200 pixels lead to one failure with a count, not to
            // thousands of messages.
            differ += static_cast<uint32_t>(RGB(s.red(), s.green(), s.blue())) != offscreen.PixelColor(x, y);
        }
    EXPECT_EQ(differ, 0);
    // Reached after a mismatch too, because the check above does not end the test; both pictures
    // are then kept for comparison.
    if (differ) {
        realx::SaveShot(shot, "vcl-demo-form-screen.png");
        realx::SaveShot(TDibImage(offscreen).Image(), "vcl-demo-form-offscreen.png");
    }
}

// Owner-drawn lists and combo, classic button frames, gradients and drawing outside paint, saved as
// a screenshot under the build tree for a look.
class TFramesAndGradients : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override {
        TCanvas& c = Canvas();
        // Both gradients use the same Width() / 2, 202 for a width of 404, so they meet without a
        // gap or an overlap.
        FillGradientRect(c, Rect(0, 0, Width() / 2, Height()), RGB(140, 170, 230), RGB(100, 135, 220), true);
        FillGradientRect(c, Rect(Width() / 2, 0, Width(), Height()), clWhite, clInactiveCaptionText, false);
        DrawButtonFrame(c, Rect(10, 10, 80, 34), false);
        DrawButtonFrame(c, Rect(90, 10, 160, 34), true);
        // With a clear brush the text leaves the frames and gradients behind it visible.
        c.Brush().SetStyle(bsClear);
        c.TextOut(24, 14, "Raised");
        // One pixel lower than "Raised", so that the caption appears to sink with its button.
        c.TextOut(104, 15, "Pushed");
    }
};

TEST(DemoForm, StandardAndOwnerDrawnControlsLookRight) {
    NEED_DISPLAY();
    TApplication app;
    TForm form(nullptr);
    form.SetCaption("Controls");
    form.SetBounds(700, 500, 420, 300);  // clear of the other windows of the run
    auto* panel = new TFramesAndGradients(&form);
    panel->SetParent(&form);
    panel->SetBounds(8, 8, 404, 60);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetBounds(8, 76, 130, 120);
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(22);
    list->Items().Assign({"Red", "Green", "Blue", "Yellow"});
    list->SetItemIndex(1);
    const TColor swatches[] = {clRed, clGreen, clBlue, clYellow};
    list->OnDrawItem = [&](TWinControl*, int i, TRect r, TOwnerDrawState) {
        TCanvas& c = list->Canvas();
        // The row is filled first, with the brush as the list hands it over; the swatch colour set
        // next would otherwise cover the whole row.
        c.FillRect(r);
        c.Brush().SetColor(swatches[i % 4]);
        // In a row of 22 pixels this is a 16 by 16 square, 3 pixels in from the top, bottom and
        // left.
        c.FillRect(Rect(r.Left + 3, r.Top + 3, r.Left + 19, r.Bottom - 3));
        c.Brush().SetStyle(bsClear);
        c.TextOut(r.Left + 26, r.Top + 3, list->Items().Strings(i));
    };
    auto* checks = new TCheckListBox(&form);
    checks->SetParent(&form);
    checks->SetBounds(146, 76, 130, 120);
    checks->SetStyle(lbOwnerDrawFixed);
    checks->SetItemHeight(20);
    checks->Items().Assign({"Title", "Thumbnails", "Music"});
    // Items 0 and 2 are ticked and item 1 is not, so the picture shows both states.
    checks->SetChecked(0, true);
    checks->SetChecked(2, true);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(284, 76, 128, 26);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(19);
    combo->Items().Assign({"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"});
    combo->SetItemIndex(1);
    combo->OnDrawItem = [&](TWinControl*, int i, TRect r, TOwnerDrawState) {
        TCanvas& c = combo->Canvas();
        c.FillRect(r);
        // A negative index stands for no item: the background is still filled, but there is no
        // string to look up.
        if (i < 0) return;
        // Each entry is written in the font it names.
        c.Font().SetName(combo->Items().Strings(i));
        c.TextOut(r.Left + 2, r.Top + 1, combo->Items().Strings(i));
    };
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(284, 110, 128, 86);
    memo->SetText("First line\r\nSecond line");
    ASSERT_TRUE(realx::ShowDrawn(form));
    // Lets pending paints finish first, since a later repaint of the panel could cover the marker
    // drawn next.
    QTest::qWait(100);
    // Drawn at once, outside any paint: a marker on the panel.
    panel->Canvas().Brush().SetColor(clRed);
    panel->Canvas().FillRect(Rect(380, 40, 396, 52));
    // Events run for another 100 ms before the shot, so the marker must last on the screen through
    // them.
    const QImage shot = realx::ShotOf(form, 100);
    EXPECT_TRUE(realx::SaveShot(shot, "vcl-standard-controls.png"));
    // The middle of the marker. With the panel at (8, 8) it becomes (396, 54) on the form.
    const QPoint onPanel = panel->mapTo(&form, QPoint(388, 46));
    EXPECT_EQ(shot.pixelColor(onPanel), QColor(255, 0, 0));
    // Row 2, "Blue", spans y 44 to 65, so 55 is its middle, and x 10 falls inside the swatch from
    // 3 to 18. Mapping from the viewport takes the list's border into account.
    const QPoint onSwatch = list->viewport()->mapTo(&form, QPoint(10, 2 * 22 + 11));
    EXPECT_EQ(shot.pixelColor(onSwatch), QColor(0, 0, 255));
}

}  // namespace
