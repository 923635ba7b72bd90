#pragma once
// The panels' shadow pictures: the 12-pixel inner shadow cut from a 32 x 32 mask (first byte m;
// 255 no shadow), and the 64 x 64 outer shadow picture.
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"

class TInnerShadowPaint {
public:
    // The mask from the carried picture "INNERSHADOW32"; the shadow is black.
    TInnerShadowPaint();
    void SetShadowColor(TColor color) { FShadowColor = color; }
    TColor ShadowColor() const { return FShadowColor; }
    // rect of target filled with back, its edges and corners shaded toward the stored colour.
    void Paint(TBmpScan& target, TColor back, const TRect& rect) const {
        PaintWithColor(target, back, rect, FShadowColor);
    }
    void PaintWithColor(TBmpScan& target, TColor back, const TRect& rect, TColor shadow) const;
    const TBmpScan& Mask() const { return FMask; }

private:
    TBmpScan FMask;
    TColor FShadowColor = clBlack;
};

class TOutShadowGIF {
public:
    // The picture "QVSHADOW64" as a 24-bit scan.
    TOutShadowGIF();
    const TBmpScan& Scan() const { return FScan; }

private:
    TBmpScan FScan;
};
