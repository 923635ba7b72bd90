#pragma once
// TMacShape: a shape control with an etched panel and a 3D frame besides the plain figures.
#include <string>

#include "platform/vcl/Controls.h"

enum TMacShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle, stPanel, stFrame3D };

class TMacShape : public TGraphicControl {
public:
    explicit TMacShape(TComponent* owner);
    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    void SetBrush(const TBrush& b) { FBrush.Assign(b); }
    void SetPen(const TPen& p) { FPen.Assign(p); }
    TMacShapeType Shape() const { return FShape; }
    void SetShape(TMacShapeType s);
    std::string ColorPickSeq;
    // The rectangle the figure is drawn in.
    TRect FigureRect() const;

protected:
    void Paint() override;

private:
    TBrush FBrush;
    TPen FPen;
    TMacShapeType FShape = stRectangle;
};
