/*
 * Handles the crop selection on a picture and the list of marked areas used for playback. The
 * selection is hit-tested, shaped to a ratio, checked for size and stored in the picture record
 * together with the size its coordinates refer to. In the area list, Areas holds the marked
 * rectangles and PlayAreas is derived from them, so code that changes Areas has to call
 * RebuildPlayAreas afterwards, as the functions here do.
 */
#include "pictureview/core/CropSelection.h"

#include <algorithm>

#include "base/core/FitRects.h"
#include "base/core/Format.h"
#include "base/core/IntParse.h"
#include "imaging/core/RubberBand.h"

namespace {
constexpr int kCornerZone = 5;
constexpr int kMinBand = 16;
constexpr int kMinRatioSide = 8;
constexpr int kMaxEditSide = 65535;

// Right and bottom are exclusive, so an empty rectangle holds no point.
bool Holds(const TRect& r, int x, int y) { return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom; }

// Keeps empty pieces: "a||b" gives three, and an empty text gives one empty piece.
std::vector<std::string> Pieces(const std::string& text, char delim) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(delim, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}
}  // namespace

TSelectionHit HitSelection(const TRect& selScreen, int x, int y) {
    if (!Holds(selScreen, x, y)) return TSelectionHit::Outside;
    // For a selection ending at 100, 100 the resize corner covers 95 to 99 both ways.
    if (x >= selScreen.Right - kCornerZone && y >= selScreen.Bottom - kCornerZone) return TSelectionHit::Resize;
    return TSelectionHit::Move;
}

bool ApplySelectionRatio(TRect& selRect, double ratio) {
    if (selRect.Width() > kMinRatioSide && selRect.Height() > kMinRatioSide && ratio > 0) {
        // FitAspectInRect is given width / height throughout this code, while ratio is height /
        // width, hence the inverse.
        FitAspectInRect(selRect, 1.0 / ratio);
        return true;
    }
    selRect = TRect{};
    return false;
}

bool BandTooSmall(const TRect& band, const TRect& pictDest) {
    // A band without any extent, such as a plain click, does not count as too small.
    if (band.Width() == 0 && band.Height() == 0) return false;
    // A band dragged up or left has swapped edges, which would make the clipping below come out
    // empty.
    TRect n = NormalizedRect(band.Left, band.Top, band.Right, band.Bottom);
    TRect c{std::max(n.Left, pictDest.Left), std::max(n.Top, pictDest.Top), std::min(n.Right, pictDest.Right),
            std::min(n.Bottom, pictDest.Bottom)};
    if (c.Left >= c.Right || c.Top >= c.Bottom) return true;
    return c.Width() < kMinBand || c.Height() < kMinBand;
}

void StoreSelectionInInfo(TPictInfo& info, const TRect& selRect, int refWidth, int refHeight) {
    TRect sel = selRect;
    const int longest = std::max(refWidth, refHeight);
    if (longest > kMaxEditSide) {
        // The record holds 16-bit sizes, so the factor is rounded up: 70000 x 1000 gives factor 2
        // and is stored as 35000 x 500. The selection is mapped by the same change of size to stay
        // on the same part of the picture.
        const int factor = (longest + kMaxEditSide - 1) / kMaxEditSide;
        TRect from{0, 0, refWidth, refHeight};
        refWidth = std::max(1, refWidth / factor);
        refHeight = std::max(1, refHeight / factor);
        if (RectIsNonEmpty(sel)) sel = MapRect(sel, from, TRect{0, 0, refWidth, refHeight});
    }
    info.EditWidth = static_cast<uint16_t>(std::clamp(refWidth, 0, kMaxEditSide));
    info.EditHeight = static_cast<uint16_t>(std::clamp(refHeight, 0, kMaxEditSide));
    info.CropRect = TRect32{sel.Left, sel.Top, sel.Right, sel.Bottom};
    info.Edited = 1;
}

std::string AreaText(const TAreaList& list) {
    if (list.Areas.empty()) return "";
    // Numbers are hexadecimal: a 256 x 16 reference with one 16 x 16 area at the origin gives
    // "100|10|0,0,10,10".
    std::string text = DFormat("%x|%x", list.RefWidth, list.RefHeight);
    for (const TMarkedArea& a : list.Areas) text += DFormat("|%x,%x,%x,%x", a.Left, a.Top, a.Right, a.Bottom);
    return text;
}

// The first area with a size sets the shape for all: 200 x 100 fits the others to 2:1 and makes
// AreaRatio 0.5. Without such an area AreaRatio keeps its old value.
void RebuildPlayAreas(TAreaList& list) {
    list.PlayAreas.clear();
    for (const TMarkedArea& a : list.Areas)
        if (a.Left != a.Right && a.Top != a.Bottom) list.PlayAreas.push_back(a.Rect());
    if (list.PlayAreas.empty()) return;
    // A copy, because the loop below also reshapes the front element.
    const TRect first = list.PlayAreas.front();
    for (TRect& r : list.PlayAreas) FitAspectInRect(r, double(first.Width()) / first.Height());
    list.AreaRatio = double(first.Height()) / first.Width();
}

void ReadAreaText(const std::string& text, TAreaList& list) {
    list = TAreaList{};
    std::vector<std::string> pieces = Pieces(text, '|');
    // Two pieces are the reference size alone, so at least one area must follow.
    if (pieces.size() <= 2) return;
    list.RefWidth = HexToInt(pieces[0]);
    list.RefHeight = HexToInt(pieces[1]);
    for (size_t i = 2; i < pieces.size(); ++i) {
        std::vector<std::string> n = Pieces(pieces[i], ',');
        TMarkedArea a;
        if (n.size() >= 4) a = TMarkedArea{HexToInt(n[0]), HexToInt(n[1]), HexToInt(n[2]), HexToInt(n[3]), 0};
        if (a.Left < a.Right && a.Top < a.Bottom) list.Areas.push_back(a);
    }
    RebuildPlayAreas(list);
    // Falls back to the shape of the reference picture when no area set a ratio: 640 x 480 gives
    // 0.75.
    if (list.RefWidth > 0 && !(list.AreaRatio > 0)) list.AreaRatio = double(list.RefHeight) / list.RefWidth;
}

void ApplyAreaRatio(TAreaList& list) {
    if (list.AreaRatio > 0)
        for (TMarkedArea& a : list.Areas) {
            TRect r = a.Rect();
            FitAspectInRect(r, 1.0 / list.AreaRatio);
            a.Left = r.Left, a.Top = r.Top, a.Right = r.Right, a.Bottom = r.Bottom;
        }
    RebuildPlayAreas(list);
}

// Coordinates and reference size must change together, or a later call would scale from the wrong
// size.
void RescaleAreas(TAreaList& list, int width, int height) {
    if (list.RefWidth == width && list.RefHeight == height) return;
    const TRect from{0, 0, list.RefWidth, list.RefHeight}, to{0, 0, width, height};
    for (TMarkedArea& a : list.Areas) {
        TRect r = MapRect(a.Rect(), from, to);
        a.Left = r.Left, a.Top = r.Top, a.Right = r.Right, a.Bottom = r.Bottom;
    }
    list.RefWidth = width;
    list.RefHeight = height;
    RebuildPlayAreas(list);
}

TPoint ConstrainBandPoint(TPoint point, TPoint anchor, const TRect& picture, double ratio) {
    // The right and bottom edges themselves are allowed, since a band's end is exclusive.
    point.X = std::clamp(point.X, picture.Left, picture.Right);
    point.Y = std::clamp(point.Y, picture.Top, picture.Bottom);
    if (ratio <= 0) return point;
    TBmpScan limits;
    limits.Bounds = picture;
    TRubberBand band;
    band.AnchorX = anchor.X;
    band.AnchorY = anchor.Y;
    // The rubber band keeps its ratio along the falling diagonal; a point below-left or
    // above-right of the anchor follows the rising one.
    const bool rising = (point.X < anchor.X) != (point.Y < anchor.Y);
    // With the anchor at 100, 100, a point at 60, 140 is rising and passes the negated ratio.
    ConstrainRubberBandPoint(limits, band, point.X, point.Y, 0, 0, rising ? -ratio : ratio);
    return point;
}
