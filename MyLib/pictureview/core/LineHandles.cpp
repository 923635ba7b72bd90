/*
 * Keeps line segments in picture coordinates and edits them from mouse events given in control
 * coordinates. A press either takes hold of a handle or line that was hit or adds a zero-length
 * line, and FState records which. Moves then change the line FCurrent points to, redrawing it
 * through OnDrawInverted, and the release returns to idle. FCurrent is an index into FLines or -1,
 * and it outlives the release, so the line last worked on stays current.
 */
#include "pictureview/core/LineHandles.h"

#include <cmath>

#include "base/core/Numbers.h"

namespace {

// In picture pixels, not scaled by the zoom; NearLine adds 2, so a line is hit at less than 12
// picture pixels.
constexpr int kLineTolerance = 10;

bool StrictlyBetween(int v, int a, int b) { return (a < v && v < b) || (b < v && v < a); }

}  // namespace

void TLineHandles::InitLines(int maxLines, int handleSize, int penWidth) {
    ClearLines();
    FMaxLines = maxLines;
    FHandleSize = handleSize;
    FPenWidth = penWidth;
    FState = lsIdle;
}

void TLineHandles::ClearLines() {
    FLines.clear();
    FCurrent = -1;
}

void TLineHandles::SetLineMapping(int w, int h, const TRect& screenRect) {
    FPictBounds = {0, 0, w, h};
    FScreenRect = screenRect;
    FScaleX = FScaleY = 1;
    // An empty picture would divide by zero, and a zero scale would make HitTest do so; in both
    // cases the scale stays 1.
    if (w != 0 && h != 0) {
        const double sx = static_cast<double>(screenRect.Width()) / w;
        const double sy = static_cast<double>(screenRect.Height()) / h;
        if (sx != 0) FScaleX = sx;
        if (sy != 0) FScaleY = sy;
    }
}

bool TLineHandles::NearLine(const TPoint& p, const TRect& line, int tolerance) {
    const double t = tolerance + 2;
    const int x1 = line.Left, y1 = line.Top, x2 = line.Right, y2 = line.Bottom;
    if (x1 == x2) return false;
    if (StrictlyBetween(p.X, x1, x2)) {
        // m is the negated slope, so the line reads m*x + y + c = 0 and d is the perpendicular
        // distance. For (0,0)-(10,10) and the point (6,2), m is -1, c is 0 and d is 4 / sqrt(2),
        // about 2.8. The products are taken in 64 bits so that large coordinates don't overflow.
        const double m = static_cast<double>(y1 - y2) / (x2 - x1);
        const double d =
            std::fabs(m * p.X + p.Y + static_cast<double>(int64_t(y1) * x2 - int64_t(y2) * x1) / (x1 - x2)) /
            std::sqrt(m * m + 1);
        return d < t;
    }
    return std::abs(p.X - x1) < t && StrictlyBetween(p.Y, y1, y2);
}

int TLineHandles::HitTest(const TPoint& p, int* lineIndex, std::array<TRect, 3>* handles) const {
    // Converts the handle size to picture pixels so the squares keep their size on screen: 5 at a
    // scale of 0.5 becomes 10. The horizontal scale serves both directions.
    const int c = static_cast<int>(Round(FHandleSize / FScaleX));
    for (size_t i = 0; i < FLines.size(); ++i) {
        const TRect& l = FLines[i];
        const std::array<TRect, 3> squares = {RectAroundPoint({l.Left, l.Top}, c, c),
                                              RectAroundPoint(RectCenter(l), c, c),
                                              RectAroundPoint({l.Right, l.Bottom}, c, c)};
        int hit = -1;
        // Squares come before the line itself, in the order start, middle, end, so the start wins
        // where they overlap on a short line. Among overlapping lines the first in FLines wins.
        for (int k = 0; k < 3 && hit < 0; ++k)
            if (PointInRectInclusive(p.X, p.Y, squares[k])) hit = k;
        if (hit < 0 && NearLine(p, l, kLineTolerance)) hit = 1;
        if (hit >= 0) {
            if (lineIndex) *lineIndex = static_cast<int>(i);
            if (handles) *handles = squares;
            return hit;
        }
    }
    return -1;
}

void TLineHandles::Draw(const TRect& line) const {
    if (OnDrawInverted) OnDrawInverted(ScreenLine(line), FPenWidth, FHandleSize);
}

bool TLineHandles::LineMouseDown(int x, int y) {
    const TPoint p = ToPicture(x, y);
    int index = -1;
    const int hit = HitTest(p, &index, &FHandles);
    if (hit >= 0) {
        FCurrent = index;
        // Relies on lsStartDrag, lsMoving and lsEndDrag being consecutive: hit 1, the middle,
        // gives lsMoving.
        FState = static_cast<TLineState>(lsStartDrag + hit);
        FLastPoint = p;
        return true;
    }
    // With the list full, a press that hits nothing leaves the current line and the state as they
    // were.
    if (static_cast<int>(FLines.size()) < FMaxLines) {
        FLines.push_back({p.X, p.Y, p.X, p.Y});
        FCurrent = static_cast<int>(FLines.size()) - 1;
        FState = lsAnchored;
        FLastPoint = p;
    }
    return false;
}

void TLineHandles::LineMouseMove(int x, int y) {
    if (FCurrent < 0) return;
    const TPoint q = ToPicture(x, y);
    TRect& l = FLines[static_cast<size_t>(FCurrent)];
    // The line is erased, changed and drawn again.
    auto redraw = [&](auto change) {
        Draw(l);
        change();
        Draw(l);
    };
    auto setEnd = [&] { l.Right = q.X, l.Bottom = q.Y; };
    switch (FState) {
    case lsAnchored:
        // The press drew nothing, so the first move draws once; an erasing pass here would itself
        // leave a line behind.
        setEnd();
        Draw(l);
        FState = lsDrawing;
        break;
    case lsDrawing:
        // An unmoved end is skipped, which spares a needless erase and redraw.
        if (l.Right != q.X || l.Bottom != q.Y) redraw(setEnd);
        break;
    case lsStartDrag:
        redraw([&] { l.Left = q.X, l.Top = q.Y; });
        break;
    case lsEndDrag:
        redraw(setEnd);
        break;
    case lsMoving:
        // Shifts by the step since the previous event, which is why FLastPoint is renewed at the
        // end of every handled move.
        redraw([&] { OffsetRectInPlace(l, q.X - FLastPoint.X, q.Y - FLastPoint.Y); });
        break;
    default:
        break;
    }
    FLastPoint = q;
}

bool TLineHandles::LineMouseUp() {
    FState = lsIdle;
    return !FLines.empty();
}

int TLineHandles::HandleAt(int x, int y) const {
    const int hit = HitTest(ToPicture(x, y), nullptr, nullptr);
    return hit < 0 ? -1 : lsStartDrag + hit;
}

void TLineHandles::PaintLines() const {
    for (size_t i = 0; i < FLines.size(); ++i)
        if (static_cast<int>(i) != FCurrent) Draw(FLines[i]);
    if (FCurrent >= 0) Draw(FLines[static_cast<size_t>(FCurrent)]);
}
