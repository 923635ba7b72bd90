/*
 * Computes where the parts of the gallery movie sit and how large the movie is, from the header's
 * options and the layout style. Cell size, paddings and band size come first; from them a
 * thumbnail rectangle T and a photo rectangle P are built, enlarged by the strips for title,
 * number menus and control bar. The style then places one against the other. Their union is taken
 * while the strips are still included, and only afterwards are the strips cut off again to leave
 * the areas for thumbnails and photo.
 */
#include "gallery/GalleryLayout.h"

#include <algorithm>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"

namespace {

bool HasNumBand(TSWFNumHeader flags) { return InSet(flags, CSN_THUMBHEAD) || InSet(flags, CSN_THUMBNUM); }

// Shifts by the difference to the wanted corner, so the size stays: Left 5 moved to x 40 shifts by
// 35.
void MoveTo(TRect& r, int x, int y) { OffsetRectInPlace(r, x - r.Left, y - r.Top); }

}  // namespace

// in.Header is dereferenced at once, so it must point to a header.
TGalleryLayout ComputeGalleryLayout(const TLayoutInput& in) {
    const TFlashHeader& h = *in.Header;
    TGalleryLayout L;
    L.TitleWd = in.TitleWd;
    L.TitleHt = in.TitleHt;
    if (InSet(in.NumMenuFlags, CSN_SLIMBOT) && !InSet(in.NumMenuFlags, CSN_THUMBNUM)) L.NumBot = 10;
    if (h.CellAutoAdjust) {
        if (h.ThumbScaleOn) {
            L.CellWd = static_cast<int>(Round(h.ThumbWd * 1.2));
            L.CellHt = static_cast<int>(Round(h.ThumbHt * 1.2));
        } else {
            int add = h.FramedThumb ? 12 : 6;
            L.CellWd = h.ThumbWd + add;
            L.CellHt = h.ThumbHt + add;
        }
    } else {
        L.CellWd = h.CellWd;
        L.CellHt = h.CellHt;
    }
    L.PadX = std::max(static_cast<int>(Round(h.ThumbWd * 0.1)), 10);
    L.PadY = std::max(static_cast<int>(Round(h.ThumbHt * 0.1)), 10);
    // A cell too small for both paddings splits what is left beside the thumbnail: a thumbnail of
    // 100 in a cell of 112 gets 6 instead of 10.
    if (L.CellWd < 2 * L.PadX + h.ThumbWd) L.PadX = (L.CellWd - h.ThumbWd) / 2;
    if (L.CellHt < 2 * L.PadY + h.ThumbHt) L.PadY = (L.CellHt - h.ThumbHt) / 2;
    L.BandW = L.CellWd * h.COLNUM;
    L.BandH = L.CellHt * h.ROWNUM;

    TRect T{0, 0, L.BandW + L.PadX, L.BandH + L.PadY};
    // The 14 is a margin of 7 on each side; the stage code places the photo with the same 7, so
    // both must change together.
    TRect P{0, 0, h.PhotoWd + 14, h.PhotoHt + 14};
    const int gap = 3;
    const bool vctrl = InSet(h.ImgCTRLSet, SIM_VCTRL);
    const int vctrlAdd = h.VCTRLPosType == TVCTRLPOSTYPE::CVCTRL_UNDERIMG ? 24 : 2;

    if (vctrl) P.Bottom += vctrlAdd;
    if (HasNumBand(in.NumMenuFlags)) T.Bottom += L.NumTop + L.NumBot;

    int titleT = 0, titleP = 0;
    // The title adds its height to the rectangle it heads; titleT or titleP remembers the amount,
    // so that the top can be moved down by it after placing.
    auto titleOnT = [&] {
        if (L.TitleHt > 0) {
            T.Bottom += L.TitleHt;
            titleT = L.TitleHt;
        }
    };
    auto titleOnP = [&] {
        if (L.TitleHt > 0) {
            P.Bottom += L.TitleHt;
            titleP = L.TitleHt;
        }
    };
    switch (in.Style) {
    case TSWFStyle::CSTHUMB_TOP:
        titleOnT();
        OffsetRectInPlace(T, L.OX, L.OY);
        MoveTo(P, T.Left, T.Bottom + gap);
        CenterRectsOnAxis(T, P, true);
        break;
    case TSWFStyle::CSTHUMB_BOTTOM:
        titleOnP();
        OffsetRectInPlace(P, L.OX, L.OY);
        MoveTo(T, P.Left, P.Bottom + gap);
        CenterRectsOnAxis(T, P, true);
        break;
    case TSWFStyle::CSTHUMB_LEFT:
        titleOnT();
        OffsetRectInPlace(T, L.OX, L.OY);
        MoveTo(P, T.Right + gap, T.Top);
        CenterRectsOnAxis(T, P, false);
        break;
    case TSWFStyle::CSTHUMB_RIGHT:
        titleOnP();
        OffsetRectInPlace(P, L.OX, L.OY);
        MoveTo(T, P.Right + gap, P.Top);
        CenterRectsOnAxis(T, P, false);
        break;
    case TSWFStyle::CSTHUMB_BACK:
        // Both rectangles start at the same corner and are centred on both axes, so they overlap
        // instead of standing side by side.
        titleOnT();
        OffsetRectInPlace(T, L.OX, L.OY);
        OffsetRectInPlace(P, L.OX, L.OY);
        CenterRectsOnAxis(T, P, false);
        CenterRectsOnAxis(T, P, true);
        break;
    case TSWFStyle::CSTHUMB_NONE:
        titleOnP();
        OffsetRectInPlace(P, L.OX, L.OY);
        T = P;
        CenterRectsOnAxis(T, P, false);
        break;
    case TSWFStyle::CSTHUMB_ONLY:
        titleOnT();
        OffsetRectInPlace(T, L.OX, L.OY);
        P = T;
        CenterRectsOnAxis(T, P, false);
        break;
    }
    // Must come before the trimming below, or the movie size would lose the title, the number
    // strips and the bar.
    TRect U = UnionRects(T, P);
    if (titleT > 0) {
        L.TitleX = T.Left;
        L.TitleY = T.Top;
    } else if (titleP > 0) {
        L.TitleX = P.Left;
        L.TitleY = P.Top;
    }
    // The title's room: the rectangle it heads where the other one stands beside it, else the
    // gallery's width from the title on.
    if (titleT > 0 && in.Style == TSWFStyle::CSTHUMB_LEFT) L.TitleRoom = T.Right - T.Left;
    else if (titleP > 0 && in.Style == TSWFStyle::CSTHUMB_RIGHT) L.TitleRoom = P.Right - P.Left;
    else if (titleT > 0 || titleP > 0) L.TitleRoom = U.Right - L.TitleX;
    T.Top += titleT;
    P.Top += titleP;
    if (HasNumBand(in.NumMenuFlags)) {
        T.Top += L.NumTop;
        T.Bottom -= L.NumBot;
    }
    L.FrThumb = {T.Left, T.Top, T.Right, T.Bottom};
    // With CSTHUMB_ONLY, P is a copy of T and never held the bar's strip, so nothing is taken off.
    if (in.Style != TSWFStyle::CSTHUMB_ONLY && vctrl) P.Bottom -= vctrlAdd;
    L.FrImg = {P.Left, P.Top, P.Right, P.Bottom};
    // Repeats the left margin on the right: Left 5 and Right 505 give 510.
    L.Width = U.Right - U.Left + 2 * U.Left;
    // The credit below everything, clear of the bar or the thumbnails over it.
    const int credit = in.HasCredit ? std::max(12, in.CreditHt + 4) : 0;
    L.Height = U.Bottom - U.Top + U.Top + credit;
    return L;
}
