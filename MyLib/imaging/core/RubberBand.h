#pragma once
// TRubberBand: a selection rectangle dragged over a picture buffer. Each move yields the strips
// the rectangle gained and lost, so only those are repainted: lost strips from the buffer, gained
// strips tinted. The plans below say what to paint; the canvas side carries them out.
#include <vector>

#include "imaging/core/BmpScan.h"
#include "base/core/Geometry.h"

struct TRubberBand {
    int32_t AnchorX = 0, AnchorY = 0;
    int32_t CurX = 0, CurY = 0;
    int32_t OriginX = 0, OriginY = 0;
    TRect Rect;
    TRect Added[2];
    TRect Removed[2];
    bool AddedUsed[2] = {false, false};
    bool RemovedUsed[2] = {false, false};
    int32_t CanvasX = 0, CanvasY = 0;
};

void StartRubberBand(TRubberBand& band, int x, int y, int offX, int offY, int originX, int originY);
inline void BeginRubberBand(TRubberBand& band, int x, int y, int offX, int offY, int originX, int originY) {
    StartRubberBand(band, x, y, offX, offY, originX, originY);
}
void GetRubberBandRect(const TRubberBand& band, int x, int y, int offX, int offY, TRect& rect);
void MoveRubberBand(TRubberBand& band, int x, int y, int offX, int offY);
// Keeps height / width = ratio from the anchor, inside the scan's bounds; ratio 0 changes nothing.
void ConstrainRubberBandPoint(const TBmpScan& scan, const TRubberBand& band, int& x, int& y, int offX, int offY,
                              double ratio);
// rect2 := rect ∩ rect2, cut from its top-left to the largest height / width = ratio size when
// ratio > 0; (0, 0, 0, 0) and false without intersection.
bool ClipRectToAspect(const TRect& rect, TRect& rect2, double ratio);

struct TRubberBandOp {
    enum TKind { Restore, Tint, Outline } Kind;
    TRect Source;  // the buffer's pixels to use (Restore, Tint); the canvas rectangle (Outline)
    TPoint Dest;   // canvas position of Source's top-left (Restore, Tint)
};

// Moves the band and answers what a drag repaints: lost strips restored, gained strips tinted,
// then the outline of the selection.
std::vector<TRubberBandOp> PlanDragRubberBand(const TBmpScan& scan, TRubberBand& band, int x, int y, int offX,
                                              int offY);
// Moves the band and answers a repaint: Full restores everything around the selection.
std::vector<TRubberBandOp> PlanPaintRubberBand(const TBmpScan& scan, TRubberBand& band, bool full, int x, int y,
                                               int offX, int offY);
