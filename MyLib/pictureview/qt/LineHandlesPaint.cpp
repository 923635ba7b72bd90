/*
 * Inverts the pixels under a line and its three handles, and hooks that drawing into a line
 * editor's callback.
 */
#include "pictureview/qt/LineHandlesPaint.h"

#include "pictureview/core/LineHandles.h"
#include "platform/vcl/Canvas.h"

void DrawLineInverted(TCanvas& canvas, const TRect& line, int penWidth, int handleSize) {
    canvas.Pen().SetMode(pmNot);
    canvas.Pen().SetWidth(penWidth);
    canvas.Pen().SetStyle(psSolid);
    canvas.MoveTo(line.Left, line.Top);
    canvas.LineTo(line.Right, line.Bottom);
    canvas.Brush().SetStyle(bsClear);
    for (const TPoint& p : {TPoint{line.Left, line.Top}, RectCenter(line), TPoint{line.Right, line.Bottom}})
        canvas.Rectangle(RectAroundPoint(p, handleSize, handleSize));
    canvas.Brush().SetStyle(bsSolid);
    canvas.Pen().SetMode(pmCopy);
    canvas.SetCopyMode(SRCCOPY);
}

void AttachLineCanvas(TLineHandles& lines, TCanvas& canvas) {
    // The canvas is captured by reference, so it must outlive this callback; PaintOver replaces
    // the callback as soon as the lines are painted.
    lines.OnDrawInverted = [&canvas](const TRect& line, int penWidth, int handleSize) {
        DrawLineInverted(canvas, line, penWidth, handleSize);
    };
}
