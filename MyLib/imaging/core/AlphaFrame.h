#pragma once
// TAlphaScan: a colour picture with an 8-bit transparency mask (0 opaque, 255 transparent), its
// key or background colour and its window; drawing over a checkerboard, frame composition and
// rectangle scaling with a choice of interpolation.
#include <memory>

#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"
#include "base/core/Geometry.h"

struct TAlphaScan {
    TBmpScan Color;
    TBmpScan Alpha;
    TColor TransColor = clNone;
    // Bounding box of the mask's non-zero values, Right and Bottom one past the last; for a
    // frame, the opening for the photograph. (-1, -1, -1, -1) when the mask is all zero.
    TRect Window;
    uint8_t AlphaKind = 0;  // 0 opaque, 1 key colour, 2 alpha mask
    bool FillWindow = false;
    TRect PictSrcRect;
    TRect PictDstRect;
};

void InitAlphaScan(TAlphaScan& a);
void FreeAlphaScan(TAlphaScan& a);
bool IsAlphaScanValid(const TAlphaScan& a);
void ComputeAlphaWindow(TAlphaScan& a);
bool AlphaWindowIsNonEmpty(const TRect& window);

// Mask value a over destination d for colour c: 255 keeps d, 0 writes c, else
// round(((255 - a) c + a d) / 255).
inline uint8_t BlendAlphaChannel(uint8_t a, uint8_t c, uint8_t d) {
    if (a == 255) return d;
    if (a == 0) return c;
    return static_cast<uint8_t>(((255 - a) * c + a * d + 127) / 255);  // 255 is odd: no exact halves
}

void BlendAlphaScanRect(const TAlphaScan& a, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect,
                        const TRect& clip);
void DrawAlphaFrameOrStretch(const TAlphaScan& a, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect);
void ComposeAlphaFrame(const TBmpScan* pict, TBmpScan& dest, const TRect& place, TAlphaScan& frame, bool smooth);
void StretchScanRectScaled(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect,
                           const TRect& clip, bool smooth);
// 16 x 16 white with (0, 0)-(8, 8) and (8, 8)-(16, 16) in RGB(200, 200, 200).
std::unique_ptr<TDibBitmap> MakeCheckerBitmap();
