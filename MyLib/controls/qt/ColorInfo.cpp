/*
 * Shows a picked colour as swatch, position and channel values inside a captioned frame.
 * SetColorPoint stores the pick, repaints and raises one of two events; a left click switches the
 * number base. Paint also refreshes the string behind ColorStr, which therefore dates from the
 * last painting.
 */
#include "controls/qt/ColorInfo.h"

#include "base/core/Format.h"
#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/Bitmap.h"

TColorInfo::TColorInfo(TComponent* owner) : TMyPanel(owner) {
    SetUseMyOwnScan(false);
    UseMyOwnShadow = false;
}

void TColorInfo::SetHexOn(bool v) {
    FHexOn = v;
    Repaint();
}

// The events come after the repaint and are raised on every call, even when the point has not
// changed.
void TColorInfo::SetColorPoint(TPoint point, TColor color) {
    FPoint = point, FColor = color;
    Repaint();
    if (point.X >= 0) {
        if (OnColorSelected) OnColorSelected(this);
    } else if (OnColorDeSelected) {
        OnColorDeSelected(this);
    }
}

std::string TColorInfo::PositionText() const {
    return FPoint.X >= 0 ? DFormat("(%d %d) ", FPoint.X, FPoint.Y) : std::string("( - - )");
}

std::string TColorInfo::ChannelText() const {
    if (FPoint.X < 0) return "( - - - )";
    const int r = GetRValue(FColor), g = GetGValue(FColor), b = GetBValue(FColor);
    // Fixed widths keep the text steady: channels 16, 32 and 5 read (10 20 05) in hexadecimal and
    // (016 032 005) in decimal.
    return FHexOn ? DFormat("(%.2x %.2x %.2x)", r, g, b) : DFormat("(%.3d %.3d %.3d)", r, g, b);
}

void TColorInfo::Paint() {
    TCanvas& c = Canvas();
    const TRect r = ClientRect();
    TBitmap back(std::max(1, r.Width()), std::max(1, r.Height()), 24);
    CopyBackgroundPart(Deref(ParentBackground()), {Left(), Top()}, back, {0, 0, back.Width(), back.Height()}, Color());
    back.Dormant();
    c.Draw(0, 0, &back);
    c.Font() = Font();
    // A third of the three-character sample serves as the average character width for the gap
    // before the channel text.
    const int h = c.TextHeight("~8y"), w = c.TextWidth("~8y") / 3;
    int y = h < 15 ? r.Top + h + 2 : r.Top + h + (h - 14) / 2 + 2;
    const TRect swatch{r.Left + 4, y, r.Left + 18, y + 14};
    if (FPoint.X >= 0) {
        c.Brush().SetColor(FColor);
        c.Pen().SetColor(clBlack);
        c.Rectangle(swatch);
    }
    // Centres a small font on the 14-pixel swatch: a text 10 high moves down by 2.
    if (h < 14) y += (14 - h) / 2;
    c.Brush().SetStyle(bsClear);
    c.TextOut(swatch.Right + 4, y, PositionText());
    FColorStr = ChannelText();
    c.TextOut((r.Left + r.Right) / 2 + w * 3 / 2, y, FColorStr);
    c.Brush().SetStyle(bsSolid);
    if (DrawFrameType != 0) {
        // The frame's top edge runs through the middle of the caption line. The caption is written
        // afterwards with a solid brush, so its background interrupts the edge.
        Draw3DFrameSides(c, {r.Left, r.Top + h / 2 - 1, r.Right, r.Bottom}, DrawFrameType);
        c.Brush().SetColor(Color());
        c.TextOut(r.Left + 10, r.Top, FHexOn ? DFormat(" %s (Hex) ", Caption()) : DFormat(" %s ", Caption()));
    }
}

void TColorInfo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) SetHexOn(!FHexOn);
    TMyPanel::MouseDown(button, shift, x, y);
}
