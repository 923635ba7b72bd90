#pragma once
// The 12-pixel inner shadow of the panels, cut from a 32 x 32 mask (first byte m; 255 no shadow).
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"

class TInnerShadow {
public:
    // The mask from the carried picture "INNERSHADOW32".
    TInnerShadow();
    // rect of target filled with back, its edges and corners shaded toward shadow.
    void Paint(TBmpScan& target, const TRect& rect, TColor back, TColor shadow) const;
    const TBmpScan& Mask() const { return FMask; }

private:
    TBmpScan FMask;
};
