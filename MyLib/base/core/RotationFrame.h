#pragma once
#include "base/core/Geometry.h"

// The value of pi these routines have always used.
constexpr double kRotationPi = 3.14159265358979;

struct TRotationFrame {
    long double Cos = 1, Sin = 0, Angle = 0;
    int32_t CX = 0, CY = 0;
    TPoint Corners[4];
    TRect Rect;
    TRect Bounds;  // bounding box of the rotated corners
    TRect Square;  // half the diagonal around the centre
};

double RadToDeg(double x);
void SetRotationAngle(TRotationFrame& frame, double degrees);
TPoint RotatePoint(const TPoint& p, const TRotationFrame& frame);
void RotationFrameInit(const TRect& r, TRotationFrame& frame);
void RotateRectCorners(TRotationFrame& frame, double degrees);
