/*
 * Stateless arithmetic on points and rectangles, worked edge by edge. The in-place forms compute a
 * new rectangle through their value-returning partners and assign it back, and MapRect sends two
 * corners through MapPoint. Edges are put in order only by the normalising pair, so elsewhere
 * inverted input can give inverted output. The containment and overlap tests count touching edges
 * as a hit, although right and bottom are otherwise exclusive.
 */
#include "base/core/Geometry.h"
#include "base/core/Numbers.h"
#include <algorithm>

TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }
TPoint Point(int32_t x, int32_t y) { return {x, y}; }

TSize RectSize(const TRect& r) { return {r.Right - r.Left, r.Bottom - r.Top}; }
TRect RectFromSize(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }
TRect MakeBoundsRect(int32_t x, int32_t y, int32_t w, int32_t h) { return RectFromSize(x, y, w, h); }
TRect RectAroundPoint(const TPoint& p, int32_t dx, int32_t dy) { return {p.X - dx, p.Y - dy, p.X + dx, p.Y + dy}; }

// Empty rectangles are not skipped: joining (0, 0, 0, 0) with (10, 10, 20, 20) gives (0, 0, 20,
// 20).
TRect UnionRects(const TRect& a, const TRect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

TRect NormalizedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void NormalizeRectInPlace(TRect& r) { r = NormalizedRect(r.Left, r.Top, r.Right, r.Bottom); }

bool RectInsideRect(const TRect& a, const TRect& b) {
    return a.Left >= b.Left && a.Top >= b.Top && a.Right <= b.Right && a.Bottom <= b.Bottom;
}
bool RectWithinRect(const TRect& a, const TRect& b) { return RectInsideRect(a, b); }
bool RectsEqual(const TRect& a, const TRect& b) { return a == b; }
bool SameRectSize(const TRect& a, const TRect& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }
bool RectSizesEqual(const TRect& a, const TRect& b) { return SameRectSize(a, b); }
bool PointsEqual(const TPoint& p, const TPoint& q) { return p == q; }
// Right and bottom count as inside, so a rectangle from 0 to 10 accepts eleven values of x.
bool PointInRectInclusive(int32_t x, int32_t y, const TRect& r) {
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}
bool RectIsNonEmpty(const TRect& r) { return r.Left < r.Right && r.Top < r.Bottom; }

void DeflateRectInPlace(TRect& r, int32_t dx, int32_t dy) { r = DeflatedRect(r, dx, dy); }
// Negative amounts grow the rectangle. Shrinking past the middle is not stopped: edges 0 and 10
// deflated by 6 become 6 and 4.
TRect DeflatedRect(const TRect& r, int32_t dx, int32_t dy) {
    return {r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
}
TRect InsetRect4(const TRect& r, int32_t l, int32_t t, int32_t rr, int32_t b) {
    return {r.Left + l, r.Top + t, r.Right - rr, r.Bottom - b};
}
// Here m is no area: its four fields hold the margin of each side.
TRect InsetRectByMargins(const TRect& r, const TRect& m) { return InsetRect4(r, m.Left, m.Top, m.Right, m.Bottom); }
TRect ShiftedRect(const TRect& r, int32_t dx, int32_t dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}
void OffsetRectInPlace(TRect& r, int32_t dx, int32_t dy) { r = ShiftedRect(r, dx, dy); }
TPoint OffsetPoint(const TPoint& p, int32_t dx, int32_t dy) { return {p.X + dx, p.Y + dy}; }

TPoint RectCenter(const TRect& r) {
    // Adding in long double keeps the sum of two large edges from overflowing 32 bits. Edges 0 and
    // 5 give 2.5, rounded to 2.
    return {static_cast<int32_t>(Round((static_cast<long double>(r.Left) + r.Right) / 2)),
            static_cast<int32_t>(Round((static_cast<long double>(r.Top) + r.Bottom) / 2))};
}

// Note the order of the parameters, height before width. The corners overlap when r is less than
// twice as wide or high as they are.
void CornerRects(TRect (&out)[4], const TRect& r, int32_t h, int32_t w) {
    out[0] = {r.Left, r.Top, r.Left + w, r.Top + h};
    out[1] = {r.Right - w, r.Top, r.Right, r.Top + h};
    out[2] = {r.Left, r.Bottom - h, r.Left + w, r.Bottom};
    out[3] = {r.Right - w, r.Bottom - h, r.Right, r.Bottom};
}

// Both tests are made before out is written and no edge is read after being replaced, so out may
// be a or b itself. Edges 0..10 and 10..20 meet in the empty span 10..10, which still counts as
// overlapping.
bool IntersectRects(const TRect& a, const TRect& b, TRect& out) {
    bool x = a.Left <= b.Right && b.Left <= a.Right;
    bool y = a.Top <= b.Bottom && b.Top <= a.Bottom;
    if (x) {
        out.Left = std::max(a.Left, b.Left);
        out.Right = std::min(a.Right, b.Right);
    }
    if (y) {
        out.Top = std::max(a.Top, b.Top);
        out.Bottom = std::min(a.Bottom, b.Bottom);
    }
    return x && y;
}

bool RectsOverlap(const TRect& a, const TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

int32_t MinOfInts(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxOfInts(int32_t a, int32_t b) { return a > b ? a : b; }

TPoint MapPoint(const TPoint& p, const TRect& from, const TRect& to) {
    if (from.Left == from.Right || from.Top == from.Bottom) return {0, 0};
    // Multiplying in 64 bits before dividing keeps the fraction until the one rounding at the end.
    // X = 5 from 0..10 to 100..200 gives 5 * 100 / 10 = 50, then 150. Points outside the source
    // frame are extrapolated, not clamped.
    int64_t nx = (int64_t(p.X) - from.Left) * (int64_t(to.Right) - to.Left);
    int64_t ny = (int64_t(p.Y) - from.Top) * (int64_t(to.Bottom) - to.Top);
    long double x = static_cast<long double>(nx) / (int64_t(from.Right) - from.Left);
    long double y = static_cast<long double>(ny) / (int64_t(from.Bottom) - from.Top);
    return {static_cast<int32_t>(to.Left + Round(x)), static_cast<int32_t>(to.Top + Round(y))};
}

TRect MapRect(const TRect& r, const TRect& from, const TRect& to) {
    // Corners are rounded separately, so rectangles sharing an edge still share it after mapping,
    // while equal widths may come out one unit apart.
    TPoint a = MapPoint({r.Left, r.Top}, from, to);
    TPoint b = MapPoint({r.Right, r.Bottom}, from, to);
    return {a.X, a.Y, b.X, b.Y};
}
