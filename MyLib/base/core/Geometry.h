#pragma once
#include <cstdint>

struct TPoint {
    int32_t X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int32_t cx = 0, cy = 0;
    bool operator==(const TSize&) const = default;
};

// The window system's rectangle: right and bottom exclusive, never normalised implicitly.
struct TRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    // Counted in 64 bits and held to the 32-bit range: edges read from a file may lie far apart.
    int32_t Width() const { return Span(Left, Right); }
    int32_t Height() const { return Span(Top, Bottom); }
    bool operator==(const TRect&) const = default;

private:
    static int32_t Span(int32_t from, int32_t to) {
        const int64_t d = int64_t(to) - from;
        return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : int32_t(d);
    }
};

TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
TPoint Point(int32_t x, int32_t y);

TSize RectSize(const TRect& r);
TRect RectFromSize(int32_t x, int32_t y, int32_t w, int32_t h);
TRect MakeBoundsRect(int32_t x, int32_t y, int32_t w, int32_t h);
TRect RectAroundPoint(const TPoint& p, int32_t dx, int32_t dy);
TRect UnionRects(const TRect& a, const TRect& b);
TRect NormalizedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void NormalizeRectInPlace(TRect& r);
bool RectInsideRect(const TRect& a, const TRect& b);  // a inside b, edges included
bool RectWithinRect(const TRect& a, const TRect& b);
bool RectsEqual(const TRect& a, const TRect& b);
bool SameRectSize(const TRect& a, const TRect& b);
bool RectSizesEqual(const TRect& a, const TRect& b);
bool PointsEqual(const TPoint& p, const TPoint& q);
bool PointInRectInclusive(int32_t x, int32_t y, const TRect& r);
bool RectIsNonEmpty(const TRect& r);
void DeflateRectInPlace(TRect& r, int32_t dx, int32_t dy);
TRect DeflatedRect(const TRect& r, int32_t dx, int32_t dy);
TRect InsetRect4(const TRect& r, int32_t l, int32_t t, int32_t rr, int32_t b);
TRect InsetRectByMargins(const TRect& r, const TRect& m);
TRect ShiftedRect(const TRect& r, int32_t dx, int32_t dy);
void OffsetRectInPlace(TRect& r, int32_t dx, int32_t dy);
TPoint OffsetPoint(const TPoint& p, int32_t dx, int32_t dy);
TPoint RectCenter(const TRect& r);  // halves rounded to even

// The four W x H rectangles in the corners of r: top-left, top-right, bottom-left, bottom-right.
void CornerRects(TRect (&out)[4], const TRect& r, int32_t h, int32_t w);

// Per axis: overlapping intervals (touching counts) give the larger start and smaller end in out;
// an axis that does not overlap leaves its part of out unchanged. True when both overlap.
bool IntersectRects(const TRect& a, const TRect& b, TRect& out);
bool RectsOverlap(const TRect& a, const TRect& b);

int32_t MinOfInts(int32_t a, int32_t b);
int32_t MaxOfInts(int32_t a, int32_t b);

// Linear mapping from one frame to another; (0, 0) when the source has no width or height.
TPoint MapPoint(const TPoint& p, const TRect& from, const TRect& to);
TRect MapRect(const TRect& r, const TRect& from, const TRect& to);
