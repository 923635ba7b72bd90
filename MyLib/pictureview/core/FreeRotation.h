#pragma once
#include "imaging/core/BmpScan.h"

// The source turned by angle degrees about (centreX, centreY), bilinear, into the destination's
// work area; destination pixels whose source point falls outside the source keep their values.
void RotateScanBilinear(const TBmpScan& src, TBmpScan& dst, int centreX, int centreY, long double angle);
