#pragma once
#include <memory>

#include "imaging/core/BmpScan.h"

// The source turned by angle degrees about (centreX, centreY), bilinear, into the destination's
// work area; destination pixels whose source point falls outside the source keep their values.
void RotateScanBilinear(const TBmpScan& src, TBmpScan& dst, int centreX, int centreY, long double angle);

// A new 24-bit picture holding the source's bounds turned by degrees about their centre, sized to
// the turned bounds' box; corners outside the turned picture are black. Nil without a source.
std::unique_ptr<TDibBitmap> RotateIntoBoundingBox(const TBmpScan& src, double degrees);
