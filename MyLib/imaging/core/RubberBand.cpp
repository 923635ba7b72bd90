/*
 * Tracks a rectangle between a fixed anchor and a moving point, and turns each move into a short
 * list of paint operations. The band is kept in picture coordinates, that is, the point plus the
 * scroll offset; the plans subtract the offset again before clipping to the scan's bounds.
 * StartRubberBand must come first, because MoveRubberBand works out the changed strips from the
 * anchor and the previous point. Both plans call MoveRubberBand themselves, so a caller must not
 * move the band separately for the same point, or the strips of the real move are lost.
 */
#include "imaging/core/RubberBand.h"

#include <algorithm>

#include "base/core/Numbers.h"

namespace {

TRect Normalised(int l, int t, int r, int b) {
    return TRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

TRect Moved(const TRect& r, int dx, int dy) { return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

bool ClipNonEmpty(const TRect& r, const TRect& bounds, TRect& out) {
    out = r;
    return IntersectRects(r, bounds, out) && out.Left < out.Right && out.Top < out.Bottom;
}

}  // namespace

// The band starts with no extent, so the first move has w = h = 0 and takes the whole-replacement
// branch of MoveRubberBand; the empty old rectangle is then dropped by ClipNonEmpty.
void StartRubberBand(TRubberBand& band, int x, int y, int offX, int offY, int originX, int originY) {
    band.AnchorX = band.CurX = x + offX;
    band.AnchorY = band.CurY = y + offY;
    band.Rect = TRect{band.AnchorX, band.AnchorY, band.AnchorX, band.AnchorY};
    band.CanvasX = band.CanvasY = 0;
    band.OriginX = originX;
    band.OriginY = originY;
}

void GetRubberBandRect(const TRubberBand& band, int x, int y, int offX, int offY, TRect& rect) {
    rect = Normalised(band.AnchorX, band.AnchorY, x + offX, y + offY);
}

void MoveRubberBand(TRubberBand& band, int x, int y, int offX, int offY) {
    band.AddedUsed[0] = band.AddedUsed[1] = band.RemovedUsed[0] = band.RemovedUsed[1] = false;
    int w = band.CurX - band.AnchorX, h = band.CurY - band.AnchorY;
    int w2 = x + offX - band.AnchorX, h2 = y + offY - band.AnchorY;
    TRect newRect;
    GetRubberBandRect(band, x, y, offX, offY, newRect);
    // A product of zero or less means that the band had or has no extent on an axis, or crossed
    // the anchor. Old and new rectangles then share no useful part, so one is removed whole and
    // the other added whole. The 64-bit product keeps large extents from overflowing.
    if (static_cast<int64_t>(w) * w2 <= 0 || static_cast<int64_t>(h) * h2 <= 0) {
        band.Added[0] = newRect;
        band.Removed[0] = band.Rect;
        band.AddedUsed[0] = band.RemovedUsed[0] = true;
    } else {
        // Mirrors the band so that both extents are positive and one set of cases serves all four
        // drag directions; strip undoes it. With the anchor at 100 and x going from 60 to 80, w =
        // 40 and w2 = 20, and the lost strip 20..40 maps back to 60..80.
        const int sx = w < 0 ? -1 : 1, sy = h < 0 ? -1 : 1;
        w *= sx;
        h *= sy;
        w2 *= sx;
        h2 *= sy;
        auto strip = [&](int l, int t, int r, int b) {
            return Moved(Normalised(l * sx, t * sy, r * sx, b * sy), band.AnchorX, band.AnchorY);
        };
        // Shrinking both ways loses an L shape, cut into two strips that don't overlap: from 100 x
        // 50 to 80 x 40 they are (80, 0, 100, 50) and (0, 40, 80, 50).
        if (w2 < w && h2 < h) {
            band.Removed[0] = strip(w2, 0, w, h);
            band.Removed[1] = strip(0, h2, w2, h);
            band.RemovedUsed[0] = band.RemovedUsed[1] = true;
        } else if (w2 < w) {
            // The gained strip starts one row inside the old rectangle, so the row along its
            // former far edge is painted again too. The other growing cases do the same with w - 1
            // and h - 1.
            band.Added[0] = strip(0, std::max(h - 1, 0), w2, h2);
            band.Removed[0] = strip(w2, 0, w, h);
            band.AddedUsed[0] = band.RemovedUsed[0] = true;
        } else if (h2 < h) {
            band.Added[0] = strip(std::max(w - 1, 0), 0, w2, h2);
            band.Removed[0] = strip(0, h2, w, h);
            band.AddedUsed[0] = band.RemovedUsed[0] = true;
        } else {
            band.Added[0] = strip(std::max(w - 1, 0), 0, w2, h2);
            band.Added[1] = strip(0, std::max(h - 1, 0), w, h2);
            band.AddedUsed[0] = band.AddedUsed[1] = true;
        }
    }
    // Must follow the strips: the old Rect and Cur values are their input.
    band.Rect = newRect;
    band.CurX = x + offX;
    band.CurY = y + offY;
}

void ConstrainRubberBandPoint(const TBmpScan& scan, const TRubberBand& band, int& x, int& y, int offX, int offY,
                              double ratio) {
    if (ratio == 0) return;
    const TRect& b = scan.Bounds;
    x = std::clamp(x, b.Left, b.Right);
    y = std::clamp(y, b.Top, b.Bottom);
    // x leads and the incoming y is discarded. With the anchor at (10, 10), no offset and ratio
    // 0.5, x = 110 gives y = 60. If the bottom bound is 40, y becomes 40 and x is worked back to
    // 70.
    y = static_cast<int>(Round(ratio * (x + offX - band.AnchorX))) + band.AnchorY - offY;
    if (y < b.Top || y > b.Bottom) {
        y = std::clamp(y, b.Top, b.Bottom);
        x = static_cast<int>(Round((y + offY - band.AnchorY) / ratio)) + band.AnchorX - offX;
    }
}

bool ClipRectToAspect(const TRect& rect, TRect& rect2, double ratio) {
    TRect i = rect2;
    if (!IntersectRects(rect, rect2, i)) {
        rect2 = TRect{0, 0, 0, 0};
        return false;
    }
    rect2 = i;
    if (ratio > 0) {
        const int w = rect2.Width(), h = rect2.Height();
        int nw = w, nh = static_cast<int>(Round(w * ratio));
        // Full width is tried first, then full height. A 100 x 80 rectangle with ratio 0.5 becomes
        // 100 x 50; with ratio 1 the height would be 100, so it becomes 80 x 80.
        if (nh > h) {
            nh = h;
            nw = static_cast<int>(Round(h / ratio));
        }
        rect2.Right = rect2.Left + nw;
        rect2.Bottom = rect2.Top + nh;
    }
    // Rounding can bring a side to zero, as with width 1 and ratio 0.2, so the result is tested
    // again.
    return rect2.Left < rect2.Right && rect2.Top < rect2.Bottom;
}

std::vector<TRubberBandOp> PlanDragRubberBand(const TBmpScan& scan, TRubberBand& band, int x, int y, int offX,
                                              int offY) {
    MoveRubberBand(band, x, y, offX, offY);
    std::vector<TRubberBandOp> ops;
    TRect s, r;
    const bool hasS = ClipNonEmpty(Moved(band.Rect, -offX, -offY), scan.Bounds, s);
    for (int i = 0; i < 2; ++i)
        if (band.RemovedUsed[i] && ClipNonEmpty(Moved(band.Removed[i], -offX, -offY), scan.Bounds, r))
            ops.push_back({TRubberBandOp::Restore, Moved(r, scan.X, scan.Y),
                           TPoint{r.Left + band.CanvasX, r.Top + band.CanvasY}});
    for (int i = 0; i < 2; ++i)
        if (band.AddedUsed[i] && ClipNonEmpty(Moved(band.Added[i], -offX, -offY), scan.Bounds, r))
            ops.push_back(
                {TRubberBandOp::Tint, Moved(r, scan.X, scan.Y), TPoint{r.Left + band.CanvasX, r.Top + band.CanvasY}});
    // The outline goes last so that no restored or tinted strip covers it.
    if (hasS) ops.push_back({TRubberBandOp::Outline, Moved(s, band.CanvasX, band.CanvasY), TPoint{}});
    return ops;
}

std::vector<TRubberBandOp> PlanPaintRubberBand(const TBmpScan& scan, TRubberBand& band, bool full, int x, int y,
                                               int offX, int offY) {
    MoveRubberBand(band, x, y, offX, offY);
    std::vector<TRubberBandOp> ops;
    // Restored pixels are read relative to the band's origin given at the start, while the tint
    // below reads relative to scan.X and scan.Y.
    auto restore = [&](const TRect& r) {
        TRect c;
        if (ClipNonEmpty(r, scan.Bounds, c))
            ops.push_back({TRubberBandOp::Restore, Moved(c, band.OriginX, band.OriginY),
                           TPoint{c.Left + band.CanvasX, c.Top + band.CanvasY}});
    };
    TRect s;
    const bool hasS = ClipNonEmpty(Moved(band.Rect, -offX, -offY), scan.Bounds, s);
    const TRect& b = scan.Bounds;
    if (!full) {
        for (int i = 0; i < 2; ++i)
            if (band.RemovedUsed[i]) restore(Moved(band.Removed[i], -offX, -offY));
    } else if (hasS) {
        // Left and right pieces take the full height, top and bottom only the selection's width,
        // so the four never overlap and the selection itself is not painted twice.
        restore(TRect{b.Left, b.Top, s.Left, b.Bottom});
        restore(TRect{s.Right, b.Top, b.Right, b.Bottom});
        restore(TRect{s.Left, b.Top, s.Right, s.Top});
        restore(TRect{s.Left, s.Bottom, s.Right, b.Bottom});
    } else {
        restore(b);
    }
    // Unlike a drag, a repaint tints the whole visible selection, not just the gained strips.
    if (hasS) {
        ops.push_back(
            {TRubberBandOp::Tint, Moved(s, scan.X, scan.Y), TPoint{s.Left + band.CanvasX, s.Top + band.CanvasY}});
        ops.push_back({TRubberBandOp::Outline, Moved(s, band.CanvasX, band.CanvasY), TPoint{}});
    }
    return ops;
}
