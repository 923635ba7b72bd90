#pragma once
// The canvas's crop selection and marked areas, as plain geometry: hit zones,
// the fixed ratio, the band test, the record's crop fields and the area text.
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/Geometry.h"
#include "pictinfo/core/PictInfo.h"

// Where a press lands on the selection as shown on the control.
enum class TSelectionHit { Outside, Move, Resize };
// Inside is half-open; the 5 x 5 pixels at the bottom-right corner resize.
TSelectionHit HitSelection(const TRect& selScreen, int x, int y);

// ratio = height / width. A selection wider and taller than 8 becomes the
// largest centred rectangle of that ratio (true); otherwise it is emptied
// (false).
bool ApplySelectionRatio(TRect& selRect, double ratio);

// The end of a band held inside the picture's place and, with ratio (height / width) above 0,
// kept at that ratio from the anchor, towards the corner the point lies in.
TPoint ConstrainBandPoint(TPoint point, TPoint anchor, const TRect& picture, double ratio);

// A band (control coordinates) clipped to the picture's place is too small when
// it is narrower or lower than 16 pixels or misses the picture; an empty band
// is not too small.
bool BandTooSmall(const TRect& band, const TRect& pictDest);

// Writes the selection and the size it refers to into the record. The record
// keeps 16 bits a side: a larger reference is scaled down, with the selection,
// by one common factor.
void StoreSelectionInInfo(TPictInfo& info, const TRect& selRect, int refWidth, int refHeight);

// A marked area in picture coordinates; State 0 plain, 1 marked, 2 selected.
struct TMarkedArea {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    uint8_t State = 0;
    TRect Rect() const { return TRect{Left, Top, Right, Bottom}; }
    bool operator==(const TMarkedArea&) const = default;
};

struct TAreaList {
    std::vector<TMarkedArea> Areas;
    std::vector<TRect> PlayAreas;  // the non-empty areas, visited by area playback
    int32_t RefWidth = 0, RefHeight = 0;
    double AreaRatio = 0;  // height / width forced on the areas; 0 = free
};

// "%x|%x" reference size, then "|%x,%x,%x,%x" per area; "" for no areas.
std::string AreaText(const TAreaList& list);
// Replaces the list by the text's areas (a text of two pieces or fewer gives
// none).
void ReadAreaText(const std::string& text, TAreaList& list);
// Play areas from the areas; all reshaped to the first one's aspect, which sets
// AreaRatio.
void RebuildPlayAreas(TAreaList& list);
// With AreaRatio above 0 every area takes that height / width, centred in
// itself.
void ApplyAreaRatio(TAreaList& list);
// Areas onto a new picture size (the reference becomes that size).
void RescaleAreas(TAreaList& list, int width, int height);
