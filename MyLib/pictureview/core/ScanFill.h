#pragma once
// Filling part of a 24-bit scan with one colour.
#include "base/core/Geometry.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"

// The rectangle clipped to the scan's bounds; nothing for an empty scan.
void FillScanColor(TBmpScan& scan, const TRect& rect, TColor color);
