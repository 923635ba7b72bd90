#pragma once
// What the resampling kernels share: a 24-bit view of a source rectangle and one scaling job.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/core/Geometry.h"
#include "imaging/core/DibBitmap.h"

// Row pointers into the source itself when it is 24-bit, else into a private 24-bit copy.
struct TView24 {
    std::vector<const uint8_t*> Rows;
    int W = 0;
    int H = 0;
    std::unique_ptr<TDibBitmap> Holder;
};

// One scaling between rectangles: the source rectangle's size and origin in the view, the
// destination's size, and the window of destination pixels to make (relative to the destination
// rectangle) with a pointer to the window's first pixel in each of its rows. Sample positions are
// clamped to the view, so a rectangle inside a larger view reads its neighbours at the edges.
struct TScaleJob {
    int SW = 0, SH = 0;
    int OX = 0, OY = 0;
    int DW = 0, DH = 0;
    int C0 = 0, C1 = 0, R0 = 0, R1 = 0;
    std::function<uint8_t*(int row)> Row;
};

// Each destination pixel the overlap-weighted mean of the source pixels it covers.
void AreaAverageInto(const TView24& v, const TScaleJob& job);
// One reduction of AreaAverageRowsOnce: the rectangle of the source it reads (inside the source)
// and the bitmap it fills, smaller than the rectangle both ways.
struct TAreaTarget {
    TRect Rect;
    TDibBitmap* Out = nullptr;
};
// The area averages of several rectangles of a 24-bit source made in one pass down its rows, each
// row turned into doubles once for all of them; each comes out as AreaAverageInto makes it alone.
// False, with nothing made, where the wide kernels are missing or switched off.
bool AreaAverageRowsOnce(const TDibBitmap& source, const std::vector<TAreaTarget>& targets);
// Tests: true runs the reduction on the plain kernels a processor without wide vectors takes.
void AreaAverageUsePlainKernels(bool on);
