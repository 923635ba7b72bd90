#pragma once
// Points, rectangles and sizes of the class library: right and bottom exclusive, never normalised
// implicitly. TPoint, TRect, TSize, Point and Rect are the core tier's.
#include <cstdint>

#include "base/core/Geometry.h"
#include "base/core/Geometry.h"

inline TRect Bounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) {
    return TRect{l, t, l + w, t + h};
}
inline bool SamePoint(TPoint a, TPoint b) { return a.X == b.X && a.Y == b.Y; }
