/*
 * Draws one of eight simple figures with its own pen and brush, which invalidate the control
 * whenever they change. Paint copies both to the canvas and draws into the rectangle from
 * FigureRect.
 */
#include "controls/qt/MacShape.h"

#include <algorithm>

#include "imaging/qt/CanvasPaint.h"

TMacShape::TMacShape(TComponent* owner) : TGraphicControl(owner) {
    TControl::SetBounds(0, 0, 65, 65);
    FBrush.OnChange = [this](TGraphicsObject*) { Invalidate(); };
    FPen.OnChange = [this](TGraphicsObject*) { Invalidate(); };
}

void TMacShape::SetShape(TMacShapeType s) {
    if (s == FShape) return;
    FShape = s;
    Invalidate();
}

// Insets the figure by half the pen width so the outline stays inside the control. At 65 by 65,
// pen 1 gives {0, 0, 65, 65} and pen 3 gives {1, 1, 64, 64}. Squares and circles use the shorter
// side, centred: 100 by 60 with pen 1 gives {20, 0, 80, 60}.
TRect TMacShape::FigureRect() const {
    const int w = FPen.Width();
    int x = w / 2, y = w / 2;
    int width = Width() - w, height = Height() - w;
    if (w != 0) ++width, ++height;
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        const int side = std::min(width, height);
        x += (width - side) / 2;
        y += (height - side) / 2;
        width = height = side;
    }
    return TRect{x, y, x + width, y + height};
}

void TMacShape::Paint() {
    TCanvas& c = Canvas();
    c.Pen().Assign(FPen);
    c.Brush().Assign(FBrush);
    const TRect r = FigureRect();
    switch (FShape) {
    case stRectangle:
    case stSquare:
        c.Rectangle(r);
        break;
    case stRoundRect:
    case stRoundSquare: {
        // The corner is a quarter of the shorter side, so 15 for a figure 100 by 60.
        const int corner = std::min(r.Width(), r.Height()) / 4;
        c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, corner, corner);
        break;
    }
    case stEllipse:
    case stCircle:
        c.Ellipse(r);
        break;
    case stPanel:
        DrawEtchedFrame(c, r);
        break;
    case stFrame3D:
        // The frame is painted with the brush, so the colour assigned from FBrush is replaced
        // here.
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clBtnShadow);
        c.FrameRect(r);
        break;
    }
}
