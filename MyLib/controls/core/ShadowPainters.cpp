/*
 * Darkens pixels of 24-bit scans through small 8-bit masks, either outside a rectangle's right and
 * bottom edges or just inside all four edges. The painters cut their masks from constant tables
 * once, at construction, and reuse them for every draw into whichever scan was last set as target.
 * TShadowToolkit owns one set of painters and publishes them through file-level pointers. The free
 * functions at the end combine target setting, filling and drawing, and two of them do nothing
 * while no toolkit is registered.
 */
#include "controls/core/ShadowPainters.h"

#include <algorithm>

#include "base/core/Numbers.h"

namespace {

// Borrowed pointers: the toolkit constructor sets them, its destructor clears them, and they are
// null before the first toolkit exists.
TMacFrameShadow* GFrame = nullptr;
TMacRectShadow* GRect7 = nullptr;
TMacRectShadow* GRect11 = nullptr;
TInnerShadowPaint* GInner = nullptr;
TOutShadowGIF* GOut = nullptr;

// Starts with 255 in every cell, the value that leaves a pixel alone, so cells a constructor does
// not fill have no effect.
void MakeMask(TShadowMask& mask, int size) {
    CreateScan(mask.Scan, size, size, 8);
    for (int y = 0; y < size; ++y) std::fill_n(mask.Scan.Rows[static_cast<size_t>(y)], size, uint8_t{255});
}

bool HasPixels(const TBmpScan* scan) {
    return scan && scan->Bitmap && scan->Bitmap->BitCount() == 24 && !scan->Rows.empty();
}

// Overlap of two rectangles with exclusive right and bottom edges; false when empty.
bool Overlap(const TRect& a, const TRect& b, TRect& out) {
    // The result is built in full before it is assigned, so out may be the same object as a or b,
    // as the clip calls in DrawPieces need.
    out = TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
    return out.Left < out.Right && out.Top < out.Bottom;
}

// Callers skip m = 255 and keep the divisor at 255 or more, so the result never exceeds c and fits
// a byte. For example, m 128 on channel 200 with divisor 255 gives 100.
uint8_t ScaleChannel(int m, int c, int divisor) { return static_cast<uint8_t>(Round(double(m) * c / divisor)); }

}  // namespace

TMacRectShadow::TMacRectShadow(int depth, int lighten) : FDepth(std::min(depth, MaskSize)) {
    using namespace RectShadowTable;
    const int d = FDepth;
    // A positive lighten weakens the shadow: with 50, a table value of 100 becomes 150, and 210 is
    // capped at 255 and vanishes.
    auto lit = [lighten](int v) { return static_cast<uint8_t>(std::clamp(v + lighten, 0, 255)); };
    for (auto& p : FPieces) MakeMask(p, MaskSize);
    for (int row = 0; row < MaskSize; ++row)
        for (int col = 0; col < d; ++col)
            FPieces[RightEdge].Scan.Rows[row][col] = lit(::RectShadowTable::RightEdge[col]);
    for (int row = 0; row < d; ++row)
        for (int col = 0; col <= MaskSize - d; ++col)
            FPieces[BottomEdge].Scan.Rows[row][col] = lit(::RectShadowTable::BottomEdge[row]);
    for (int row = 0; row < d; ++row)
        for (int col = 0; col < d; ++col) {
            // A shallower shadow keeps the table cells next to the edge strips it has to meet. At
            // depth 7 the bottom-left piece uses table columns 4..10 and the top-right piece uses
            // rows 4..10.
            FPieces[BottomLeft].Scan.Rows[row][col] = lit(::RectShadowTable::BottomLeft[row][MaskSize - d + col]);
            FPieces[TopRight].Scan.Rows[row][col] = lit(::RectShadowTable::TopRight[MaskSize - d + row][col]);
            FPieces[BottomRight].Scan.Rows[row][col] = lit(::RectShadowTable::BottomRight[row][col]);
        }
}

// The class has no destructor that does this, so the owner must call it; TShadowToolkit does.
void TMacRectShadow::FreeMasks() {
    for (auto& p : FPieces) FreeScan(p.Scan);
}

void TMacRectShadow::Draw(const TRect& rect, int strength) { DrawPieces(rect, nullptr, strength); }

void TMacRectShadow::DrawClipped(const TRect& rect, const TRect& clip, int strength) {
    DrawPieces(rect, &clip, strength);
}

void TMacRectShadow::DrawPieces(const TRect& rect, const TRect* clip, int strength) {
    if (!HasPixels(FTarget) || FPieces[0].Scan.Rows.empty()) return;
    const TRect area{0, 0, FTarget->Bitmap->Width(), FTarget->Bitmap->Height()};
    TRect b;
    if (!Overlap(rect, area, b)) return;
    // The shadow is built around the cut rectangle. If the clip cuts off the right side, the right
    // strip starts at the clip's edge and falls wholly outside it, so nothing is painted there.
    if (clip && !Overlap(b, *clip, b)) return;
    const int w = b.Width(), h = b.Height(), d = FDepth;
    // At a size no larger than the depth, the strips between the corners would have no length.
    if (w <= 4 || h <= 4 || w <= d || h <= d) return;
    // Strength darkens by raising the divisor: up to 11 it stays 255, while 100 gives 300.
    const int divisor = std::max(strength / 2 + 250, 255);
    const int x0 = b.Left, y0 = b.Top;
    // For a rectangle 10,10..60,40 at depth 7, the right strip covers x 60..67 and y 17..40, and
    // the bottom strip x 17..60 and y 40..47. The corner pieces fill the gaps.
    FPieces[RightEdge].Rect = TRect{x0 + w, y0 + d, x0 + w + d, y0 + h};
    FPieces[BottomEdge].Rect = TRect{x0 + d, y0 + h, x0 + w, y0 + h + d};
    FPieces[BottomLeft].Rect = TRect{x0, y0 + h, x0 + d, y0 + h + d};
    FPieces[TopRight].Rect = TRect{x0 + w, y0, x0 + w + d, y0 + d};
    FPieces[BottomRight].Rect = TRect{x0 + w, y0 + h, x0 + w + d, y0 + h + d};
    for (int index = 0; index < 5; ++index) {
        const TShadowMask& piece = FPieces[static_cast<size_t>(index)];
        TRect part;
        if (!Overlap(piece.Rect, area, part)) continue;
        if (clip && !Overlap(part, *clip, part)) continue;
        for (int y = part.Top; y < part.Bottom; ++y) {
            uint8_t* row = FTarget->Rows[static_cast<size_t>(y)];
            for (int x = part.Left; x < part.Right; ++x) {
                // Mask positions count from the uncut piece, so clipping hides part of the shadow
                // without shifting it. The strips repeat one row or column along their length.
                const int mx = x - piece.Rect.Left, my = y - piece.Rect.Top;
                const int m = index == RightEdge ? piece.At(0, mx)
                    : index == BottomEdge        ? piece.At(my, 0)
                                                 : piece.At(my, mx);
                if (m == 255) continue;
                uint8_t* p = row + 3 * x;
                for (int c = 0; c < 3; ++c) p[c] = ScaleChannel(m, p[c], divisor);
            }
        }
    }
}

TMacFrameShadow::TMacFrameShadow(int depth) : FDepth(std::min(depth, MaskSize)) {
    using namespace FrameShadowTable;
    const int d = FDepth;
    for (auto& p : FPieces) MakeMask(p, MaskSize);
    for (int row = 0; row < d; ++row)
        for (int col = 0; col < d; ++col) {
            // The piece order here starts with TopRight but the tables start with TopLeft, so the
            // qualified table names are needed.
            FPieces[TopRight].Scan.Rows[row][col] = Tables[FrameShadowTable::TopRight][MaskSize - d + row][col];
            FPieces[TopLeft].Scan.Rows[row][col] = Tables[FrameShadowTable::TopLeft][MaskSize - d + row][col];
            FPieces[BottomLeft].Scan.Rows[row][col] = Tables[FrameShadowTable::BottomLeft][row][MaskSize - d + col];
            FPieces[BottomRight].Scan.Rows[row][col] = Tables[FrameShadowTable::BottomRight][row][col];
        }
}

void TMacFrameShadow::FreeMasks() {
    for (auto& p : FPieces) FreeScan(p.Scan);
}

void TMacFrameShadow::Draw(TBmpScan* scan, const TRect& rect, int lighten, TColor colour) {
    if (!HasPixels(scan)) return;
    // The target stays set after the call, so the scan must still exist if PaintInside is later
    // called directly.
    SetTarget(scan);
    TRect r;
    if (!Overlap(rect, TRect{0, 0, scan->Bitmap->Width(), scan->Bitmap->Height()}, r)) return;
    PaintInside(r, lighten, colour);
}

void TMacFrameShadow::PaintInside(const TRect& rect, int lighten, TColor colour) {
    if (!HasPixels(FTarget) || FPieces[0].Scan.Rows.empty()) return;
    // Half the shorter side is the limit, so opposite shadows cannot overlap: a 40 x 20 rectangle
    // gets depth 10.
    const int c = std::min(std::min(rect.Width(), rect.Height()) / 2, FDepth);
    if (c <= 0) return;
    // Blue, green, red, to match the byte order of a 24-bit pixel.
    const int k[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    const int width = FTarget->Bitmap->Width(), height = FTarget->Bitmap->Height();
    auto blend = [&](int x, int y, int v) {
        // Mask 149 with lighten 6 becomes 155; a channel of 200 under a black shadow then turns
        // into 122.
        v = std::min(v + lighten, 255);
        if (v == 255 || x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = FTarget->Pixel24(x, y);
        for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(Round(double(v * p[ch] + (255 - v) * k[ch]) / 255));
    };
    // The order must match the piece enum, because one index selects both the corner and its mask.
    const TRect corners[4] = {
        {rect.Right - c, rect.Top, rect.Right, rect.Top + c},
        {rect.Left, rect.Top, rect.Left + c, rect.Top + c},
        {rect.Left, rect.Bottom - c, rect.Left + c, rect.Bottom},
        {rect.Right - c, rect.Bottom - c, rect.Right, rect.Bottom},
    };
    for (int piece = 0; piece < 4; ++piece)
        for (int j = 0; j < c; ++j)
            for (int i = 0; i < c; ++i)
                blend(corners[piece].Left + i, corners[piece].Top + j, FPieces[static_cast<size_t>(piece)].At(j, i));
    // The strips run strictly between the corners, so no pixel is blended twice. Each repeats the
    // first column or row of a corner mask.
    for (int x = rect.Left + c; x <= rect.Right - c - 1; ++x)
        for (int j = 0; j < c; ++j) {
            blend(x, rect.Top + j, FPieces[TopRight].At(j, 0));
            blend(x, rect.Bottom - c + j, FPieces[BottomRight].At(j, 0));
        }
    for (int y = rect.Top + c; y <= rect.Bottom - c - 1; ++y)
        for (int i = 0; i < c; ++i) {
            blend(rect.Right - c + i, y, FPieces[BottomRight].At(0, i));
            blend(rect.Left + i, y, FPieces[BottomLeft].At(0, i));
        }
}

TShadowToolkit::TShadowToolkit()
    : FFrame(std::make_unique<TMacFrameShadow>(32)),
      FRect7(std::make_unique<TMacRectShadow>(7, 50)),
      FRect11(std::make_unique<TMacRectShadow>(11, 0)),
      FInner(std::make_unique<TInnerShadowPaint>()),
      FOut(std::make_unique<TOutShadowGIF>()) {
    GFrame = FFrame.get();
    GInner = FInner.get();
    GOut = FOut.get();
    GRect7 = FRect7.get();
    GRect11 = FRect11.get();
}

TShadowToolkit::~TShadowToolkit() {
    // The constructor sets all five pointers together, so comparing one is enough. An older
    // toolkit going away leaves a newer one's pointers in place.
    if (GFrame == FFrame.get()) GFrame = nullptr, GRect7 = nullptr, GRect11 = nullptr, GInner = nullptr, GOut = nullptr;
    FFrame->FreeMasks();
    FRect7->FreeMasks();
    FRect11->FreeMasks();
}

TMacFrameShadow* TShadowToolkit::Frame() { return GFrame; }
TMacRectShadow* TShadowToolkit::Rect7() { return GRect7; }
TMacRectShadow* TShadowToolkit::Rect11() { return GRect11; }
TInnerShadowPaint* TShadowToolkit::InnerShadow() { return GInner; }
TOutShadowGIF* TShadowToolkit::OutShadow() { return GOut; }

void DrawRectShadow(TMacRectShadow* shadow, TBmpScan* scan, const TRect& rect, int strength) {
    if (!shadow || !scan || !scan->Bitmap) return;
    shadow->SetTarget(scan);
    shadow->Draw(rect, strength);
}

void FillRectWithFrameShadow(TBmpScan* scan, const TRect& rect, TColor fillColour, TColor shadowColour) {
    if (!HasPixels(scan) || !TShadowToolkit::Frame()) return;
    TRect r;
    if (Overlap(rect, TRect{0, 0, scan->Bitmap->Width(), scan->Bitmap->Height()}, r)) {
        uint8_t px[3];
        ColorToPixel24(fillColour, px);
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) std::copy_n(px, 3, scan->Pixel24(x, y));
    }
    // Lighten 6 turns mask values from 249 up into 255, so the faintest part of the shadow is
    // dropped.
    TShadowToolkit::Frame()->Draw(scan, rect, 6, shadowColour);
}

void DropShadowBelowRect(TBmpScan* scan, const TRect& rect) {
    if (!HasPixels(scan) || !TShadowToolkit::Rect7()) return;
    // More than 6 pixels means room for the full depth of 7 on both sides; if either side is
    // short, no shadow is drawn at all.
    if (scan->Bounds.Right - rect.Right > 6 && scan->Bounds.Bottom - rect.Bottom > 6)
        DrawRectShadow(TShadowToolkit::Rect7(), scan, rect, 0);
}
