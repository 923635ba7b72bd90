/*
 * Does set arithmetic on areas kept as lists of disjoint rectangles. Add builds the combined list
 * from the helpers that subtract and intersect, then swaps it in as the last step, so a failure
 * leaves the old region. AddRect wraps one rectangle in a temporary region and goes through Add.
 * Right and bottom edges are exclusive throughout.
 */
#include "imaging/core/Region.h"

#include <algorithm>
#include <new>

namespace {

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// a minus b as up to four disjoint rectangles.
void SubtractRect(const TRect& a, const TRect& b, std::vector<TRect>& out) {
    if (!Overlap(a, b)) {
        out.push_back(a);
        return;
    }
    if (b.Top > a.Top) out.push_back(TRect{a.Left, a.Top, a.Right, b.Top});
    if (b.Bottom < a.Bottom) out.push_back(TRect{a.Left, b.Bottom, a.Right, a.Bottom});
    // The side pieces are held to the rows both share, as the strips above and below already have
    // the full width. From (0,0,10,10) minus (2,3,5,6) come (0,0,10,3), (0,6,10,10), (0,3,2,6) and
    // (5,3,10,6). If b covers a, nothing is added.
    int32_t t = std::max(a.Top, b.Top), bt = std::min(a.Bottom, b.Bottom);
    if (b.Left > a.Left) out.push_back(TRect{a.Left, t, b.Left, bt});
    if (b.Right < a.Right) out.push_back(TRect{b.Right, t, a.Right, bt});
}

// Each rectangle of b is cut out of what the earlier ones left, so the pieces stay disjoint if a
// was.
std::vector<TRect> Minus(const std::vector<TRect>& a, const std::vector<TRect>& b) {
    std::vector<TRect> cur = a;
    for (const TRect& r : b) {
        std::vector<TRect> next;
        for (const TRect& c : cur) SubtractRect(c, r, next);
        cur.swap(next);
    }
    return cur;
}

// Disjoint lists give disjoint results, since two pairs differ in at least one member.
std::vector<TRect> And(const std::vector<TRect>& a, const std::vector<TRect>& b) {
    std::vector<TRect> out;
    for (const TRect& x : a)
        for (const TRect& y : b)
            if (Overlap(x, y))
                out.push_back(TRect{std::max(x.Left, y.Left), std::max(x.Top, y.Top), std::min(x.Right, y.Right),
                                    std::min(x.Bottom, y.Bottom)});
    return out;
}

}  // namespace

void TRegion::Add(const TRegion& other, uint8_t mode) {
    std::vector<TRect> r;
    try {
        switch (mode) {
        case 0:
            r = And(FRects, other.FRects);
            break;
        case 1:
            r = other.FRects;
            break;
        case 2:
            r = Minus(FRects, other.FRects);
            break;
        case 3:
            // Only the parts of other outside this region are appended; appending its rectangles
            // whole would break the disjoint rule.
            r = FRects;
            {
                std::vector<TRect> extra = Minus(other.FRects, FRects);
                r.insert(r.end(), extra.begin(), extra.end());
            }
            break;
        case 4:
            r = Minus(FRects, other.FRects);
            {
                std::vector<TRect> extra = Minus(other.FRects, FRects);
                r.insert(r.end(), extra.begin(), extra.end());
            }
            break;
        default:
            throw ERgnError("TRegion.Add: Add Failed");
        }
    } catch (const std::bad_alloc&) {
        throw ERgnError("TRegion.Add: Cannot Create Region");
    }
    FRects.swap(r);
}

// Corners may come in either order. A rectangle without area acts as an empty region: modes 0 and
// 1 then clear this region, and 2, 3 and 4 leave it as it was.
void TRegion::AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t mode) {
    TRegion tmp;
    try {
        TRect r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
        if (r.Left < r.Right && r.Top < r.Bottom) tmp.FRects.push_back(r);
    } catch (const std::bad_alloc&) {
        throw ERgnError("TRegion.AddRect: Cannot Create Region");
    }
    Add(tmp, mode);
}

bool TRegion::Contains(int32_t x, int32_t y) const {
    for (const TRect& r : FRects)
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
    return false;
}

TRect TRegion::Bounds() const {
    if (FRects.empty()) return TRect{};
    TRect b = FRects[0];
    for (const TRect& r : FRects) {
        b.Left = std::min(b.Left, r.Left);
        b.Top = std::min(b.Top, r.Top);
        b.Right = std::max(b.Right, r.Right);
        b.Bottom = std::max(b.Bottom, r.Bottom);
    }
    return b;
}

bool ExtractShellThumbnail(const std::string&, TDibBitmap&, uint32_t&) { return false; }
