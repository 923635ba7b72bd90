/*
 * Draws a colour history as a grid of swatches into an off-screen picture and reports the colour
 * under the mouse. Changes to the history, the grid or the size go through Rebuild, which redraws
 * the picture and repaints; Paint then just copies it. Mouse moves and clicks both look up their
 * swatch with SwatchAt, which uses the same grid as the drawing, so what is hit matches what is
 * seen.
 */
#include "controls/qt/MyColorBox.h"

#include <algorithm>

#include "controls/core/ShadowPainters.h"

TMyColorBox::TMyColorBox(TComponent* owner) : TCustomControl(owner) {
    SetDoubleBuffered(true);
    // Qt does not clear the background of an opaque widget, so Paint has to cover the whole area;
    // Rebuild keeps the picture at the control's size for that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    TControl::SetBounds(0, 0, 140, 44);
    Rebuild();
}

void TMyColorBox::SetRow(int v) {
    FRow = v <= 0 ? 1 : v;
    Rebuild();
}

void TMyColorBox::SetColumn(int v) {
    FColumn = v <= 0 ? 1 : v;
    Rebuild();
}

void TMyColorBox::SetFileName(const std::string& name) {
    FFileName = name;
    LoadColors(name);
}

void TMyColorBox::AddColor(TColor color) {
    FHistory.Add(color);
    Rebuild();
}

void TMyColorBox::RemoveColor(TColor color) {
    FHistory.Remove(color);
    Rebuild();
}

void TMyColorBox::ClearColors() {
    FHistory.Clear();
    Rebuild();
}

bool TMyColorBox::LoadColors(const std::string& fileName) {
    // When loading fails, the picture is left as it was and nothing is repainted.
    if (!FHistory.Load(fileName)) return false;
    Rebuild();
    return true;
}

int TMyColorBox::SwatchAt(int x, int y, TColor& color) const {
    const int i = Grid().IndexAt(x, y, FHistory.Colors().size());
    // The sign test must come first, because -1 cast to size_t would be a huge index.
    if (i >= 0) color = FHistory.Colors()[static_cast<size_t>(i)];
    return i;
}

void TMyColorBox::Resize() {
    TCustomControl::Resize();
    Rebuild();
}

void TMyColorBox::Rebuild() {
    // At least one pixel each way, so a control with no area still gets a valid bitmap.
    const int w = std::max(1, Width()), h = std::max(1, Height());
    if (!FPicture || FPicture->Width() != w || FPicture->Height() != h) FPicture = std::make_unique<TBitmap>(w, h, 24);
    TBmpScan scan;
    AttachScanGraphic(scan, FPicture.get());
    FillRectWithFrameShadow(&scan, {0, 0, w, h}, Color(), clBlack);
    TCanvas& c = FPicture->Canvas();
    const TSwatchGrid grid = Grid();
    const auto& colors = FHistory.Colors();
    c.Pen().SetColor(clBlack);
    // Every cell is drawn, filled or not. With 2 rows of 8 and 5 colours, cells 0 to 4 get colours
    // and 5 to 15 are white; colours past the 16th are not drawn.
    for (int i = 0; i < FRow * FColumn; ++i) {
        c.Brush().SetColor(static_cast<size_t>(i) < colors.size() ? colors[static_cast<size_t>(i)] : clWhite);
        c.Rectangle(grid.SwatchRect(i));
    }
    FPicture->Dormant();
    Repaint();
}

void TMyColorBox::Paint() { Canvas().Draw(0, 0, FPicture.get()); }

void TMyColorBox::MouseMove(TShiftState shift, int x, int y) {
    TColor color = 0;
    if (SwatchAt(x, y, color) >= 0) {
        SetCursor(FCursorSpoit);
        // Reported on a change of colour, not of swatch: moving between two swatches of the same
        // colour raises nothing.
        if (color != FLastReported) {
            FLastReported = color;
            if (OnMouseColor) OnMouseColor(this, color);
        }
    } else {
        SetCursor(crDefault);
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TMyColorBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !OnPickMyColor) return;
    TColor color = 0;
    if (SwatchAt(x, y, color) < 0) return;
    OnPickMyColor(this, color);
    // Stored after the handler has run, so a colour that the handler changed through its reference
    // is the one kept.
    FColorPicked = color;
}
