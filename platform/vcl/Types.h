#pragma once
// Points, rectangles and sizes of the class library: right and bottom exclusive, never normalised
// implicitly. TPoint and TRect are the core tier's.
#include <cstdint>

#include "imaging/core/ImagingGeometry.h"

struct TSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  constexpr bool operator==(const TSize&) const = default;
};

inline TPoint Point(std::int32_t x, std::int32_t y) { return TPoint{x, y}; }
inline TRect Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) { return TRect{l, t, r, b}; }
inline TRect Bounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) {
  return TRect{l, t, l + w, t + h};
}
inline bool SamePoint(TPoint a, TPoint b) { return a.X == b.X && a.Y == b.Y; }
