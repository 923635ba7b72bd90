#pragma once
// One or more straight lines over the picture, each edited by three square
// handles (start, middle, end). Lines live in picture coordinates; the mouse
// comes in control coordinates. Lines are drawn inverting, so drawing a line
// twice removes it; the owner draws.
#include <array>
#include <functional>
#include <vector>

#include "base/core/Geometry.h"

class TLineHandles {
public:
    // 0 idle, 1 new line anchored, 2 new line being drawn, 3 start handle
    // dragged, 4 line moved, 5 end handle dragged.
    enum TLineState : uint8_t { lsIdle, lsAnchored, lsDrawing, lsStartDrag, lsMoving, lsEndDrag };

    // Draws (or, the second time, erases) one line given in control coordinates,
    // with the three handle squares of half side HandleSize around its start,
    // centre and end.
    std::function<void(const TRect& line, int penWidth, int handleSize)> OnDrawInverted;

    void InitLines(int maxLines, int handleSize, int penWidth);
    void ClearLines();
    void FreeLines() { ClearLines(); }
    void SetLineMapping(int w, int h, const TRect& screenRect);

    // True when a line was hit.
    bool LineMouseDown(int x, int y);
    void LineMouseMove(int x, int y);
    // True when at least one line exists.
    bool LineMouseUp();
    // -1, or 3 start handle, 4 middle or line, 5 end handle; Current is left
    // alone.
    int HandleAt(int x, int y) const;
    // Every line but the current one, then the current one.
    void PaintLines() const;

    // 0, 1, 2 for the start, middle and end handle (the line itself counts as the
    // middle), -1 without a hit; picture coordinates.
    int HitTest(const TPoint& p, int* lineIndex, std::array<TRect, 3>* handles) const;
    // Near the line within tolerance + 2; a vertical line is never near.
    static bool NearLine(const TPoint& p, const TRect& line, int tolerance);

    const std::vector<TRect>& Lines() const { return FLines; }
    // -1 when none.
    int Current() const { return FCurrent; }
    const std::array<TRect, 3>& Handles() const { return FHandles; }
    TLineState State() const { return FState; }
    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }
    int MaxLines() const { return FMaxLines; }
    int PenWidth() const { return FPenWidth; }
    // The picture's bounds and its place on the control, between which points are mapped.
    const TRect& PictBounds() const { return FPictBounds; }
    const TRect& ScreenRect() const { return FScreenRect; }
    // The line on the control.
    TRect ScreenLine(const TRect& line) const { return MapRect(line, FPictBounds, FScreenRect); }

private:
    TPoint ToPicture(int x, int y) const { return MapPoint({x, y}, FScreenRect, FPictBounds); }
    void Draw(const TRect& line) const;

    std::vector<TRect> FLines;  // (X1, Y1, X2, Y2)
    int FCurrent = -1;
    std::array<TRect, 3> FHandles{};
    TPoint FLastPoint;
    TLineState FState = lsIdle;
    int FMaxLines = 1, FPenWidth = 1, FHandleSize = 5;
    TRect FPictBounds, FScreenRect;
    double FScaleX = 1, FScaleY = 1;
};
