#pragma once
// Skin pictures of a few rows turned into the state strips the controls paint from, and icons
// composed onto a background in one of their states. White is transparent throughout; a result
// that would come out pure white where it must stay visible gets its third byte set to 254.
#include <cstdint>
#include <memory>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"

// Kinds: 0 plain, 1 lighten 100, 2 grey then -40, 3 grey then 40, 4 -140, 5 -190, 6 plain,
// 7 weighted grey then 180, 8 weighted grey then 210, 9 lighten 160. Overlay may be nil; only
// the part of it that lies over the source is read.
void ApplyCellEffect(const TBmpScan& source, const TBmpScan* overlay, TBmpScan& dest, uint8_t kind, TPoint at);

// 4 cells of the source width: base, accent, base lightened (kind 1), accent.
std::unique_ptr<TDibBitmap> BuildButtonStrip(const TDibBitmap* source, int accentRow, int baseRow);
// 5 cells: base; accent with the mark; base greyed; base with the mark, greyed; accent.
std::unique_ptr<TDibBitmap> BuildCheckStrip(const TDibBitmap* source, const TDibBitmap* mark, int accentRow,
                                            int baseRow);
// The source less its two rightmost columns as a button strip, those columns of the accent row after it.
std::unique_ptr<TDibBitmap> BuildTabStrip(const TDibBitmap* source, int accentRow, int baseRow);
// The accent row and the base row side by side.
std::unique_ptr<TDibBitmap> BuildKnobPair(const TDibBitmap* source, int accentRow, int baseRow);

// The icon's soft shadow as an 8-bit mask (the shadow picture's grey levels).
void MakeIconShadowMask(const TDibBitmap* icon, TBmpScan& mask);
// 255 where the icon pixel is exactly white, 0 elsewhere.
void MakeWhiteKeyMask(const TBmpScan* icon, TBmpScan& mask);
// The icon at `at` on the target in a state look; mask 255 keeps the target, a white icon pixel
// with a mask value shades the target (a soft shadow), without a mask it is transparent.
void ComposeIconState(const TBmpScan& icon, const TBmpScan* mask, TBmpScan& target, uint8_t kind, TPoint at);

// One row of a skin picture cut into equal rows of height (source height div (baseRow + 1)).
std::unique_ptr<TDibBitmap> CutSkinRow(const TDibBitmap& source, int row, int baseRow, int width = -1);
