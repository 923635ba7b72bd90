/*
 * Rotates a rectangle's corners about its centre and finds the box around them. RotationFrameInit
 * stores the rectangle and must run before RotateRectCorners, which reads it back from the frame.
 * The sine and cosine are kept in the frame, so RotatePoint can be called repeatedly after one
 * SetRotationAngle.
 */
#include "base/core/RotationFrame.h"
#include "base/core/Numbers.h"
#include <algorithm>
#include <cmath>

double RadToDeg(double x) { return x * 180 / kRotationPi; }

void SetRotationAngle(TRotationFrame& frame, double degrees) {
    frame.Angle = degrees;
    // The sign is turned because y grows downwards: with 90 degrees the point (10, 0) goes to (0,
    // -10), so positive angles turn counter-clockwise on the screen.
    double rad = -degrees * kRotationPi / 180;  // kept as a double before the sine and cosine
    frame.Cos = std::cos(static_cast<long double>(rad));
    frame.Sin = std::sin(static_cast<long double>(rad));
}

TPoint RotatePoint(const TPoint& p, const TRotationFrame& f) {
    long double x = p.X, y = p.Y;
    return {static_cast<int32_t>(Round(x * f.Cos - y * f.Sin)), static_cast<int32_t>(Round(x * f.Sin + y * f.Cos))};
}

void RotationFrameInit(const TRect& r, TRotationFrame& frame) {
    frame.Rect = r;
    TPoint c = RectCenter(r);
    frame.CX = c.X;
    frame.CY = c.Y;
    long double w = r.Width(), h = r.Height();
    // Half the diagonal reaches the corners at any angle: a 30 by 40 rectangle gives 25.
    int32_t s = static_cast<int32_t>(Round(std::sqrt(w * w + h * h) / 2));
    frame.Square = {c.X - s, c.Y - s, c.X + s, c.Y + s};
}

void RotateRectCorners(TRotationFrame& frame, double degrees) {
    SetRotationAngle(frame, degrees);
    TPoint c = RectCenter(frame.Rect);
    frame.CX = c.X;
    frame.CY = c.Y;
    const TRect& r = frame.Rect;
    TPoint corners[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    for (int i = 0; i < 4; ++i) {
        // RotatePoint turns about the origin, so the centre is subtracted before and added back
        // after.
        TPoint q = RotatePoint({corners[i].X - c.X, corners[i].Y - c.Y}, frame);
        frame.Corners[i] = {q.X + c.X, q.Y + c.Y};
    }
    TRect b{frame.Corners[0].X, frame.Corners[0].Y, frame.Corners[0].X, frame.Corners[0].Y};
    for (const TPoint& p : frame.Corners) {
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max(b.Right, p.X);
        b.Bottom = std::max(b.Bottom, p.Y);
    }
    frame.Bounds = b;
}
