/*
 * Draws a white card with a shadow into an offscreen bitmap, puts a fitted picture or a colour
 * swatch on it, and paints a window of that bitmap onto the control. FFrameRect is the window
 * within the bitmap and FInnerRect is that window less the margins, so a change to the window or
 * the margins goes through UpdateInner. ShowGraphic makes the bitmap when it is missing or too
 * small, and painting draws nothing until there is one.
 */
#include "pictureview/qt/MacFrame.h"

#include <algorithm>

#include "base/core/FitRects.h"
#include "base/core/Geometry.h"
#include "controls/core/ShadowPainters.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Resample.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/DibImage.h"

namespace {
constexpr int kSwatchLimit = 63, kSwatchWork = 72, kSwatchCard = 64;

void WhiteCardWithShadow(TBmpScan& scan, const TRect& r) {
    FillScanColor(scan, r, clWhite);
    FillRectWithFrameShadow(&scan, r, clWhite, clBlack);
}
}  // namespace

TMacFrame::TMacFrame(TComponent* owner) : TMacKeyControl(owner) {
    SetColor(clWhite);
    SetTabStop(false);
    SetDoubleBuffered(true);
    SetBounds(Left(), Top(), 100, 70);
}

TMacFrame::~TMacFrame() { FreeFrameBitmap(); }

void TMacFrame::FreeFrameBitmap() { FreeScan(FFrameScan); }

void TMacFrame::UpdateInner() { FInnerRect = InsetRect4(FFrameRect, FYohakuH, FYohakuV, FYohakuH, FYohakuV); }

void TMacFrame::SetYohakuH(uint16_t v) {
    FYohakuH = v;
    UpdateInner();
}

void TMacFrame::SetYohakuV(uint16_t v) {
    FYohakuV = v;
    UpdateInner();
}

void TMacFrame::SetShowColor(bool v) {
    if (v == FShowColor) return;
    FShowColor = v;
    if (v) ShowGraphic(nullptr, true);
}

void TMacFrame::ColorChanged() {
    if (FShowColor) ShowGraphic(nullptr, true);
    TMacKeyControl::ColorChanged();
}

void TMacFrame::SetMaxSize(int w, int h) {
    FreeFrameBitmap();
    try {
        CreateScan(FFrameScan, w, h, 24);
    } catch (...) {
        FreeFrameBitmap();
    }
    // If the bitmap could not be made, this yields an empty window and PaintAt draws nothing.
    SetFrameWindow(0, 0, Width(), Height());
    FMaxWidth = w;
    FMaxHeight = h;
}

// The window is clipped to the bitmap: in one of 108 x 78, asking for 20 x 70 at (100, 0) gives 8
// x 70.
void TMacFrame::SetFrameWindow(int x, int y, int w, int h) {
    const int bw = FFrameScan.Bitmap ? FFrameScan.Bitmap->Width() : 0;
    const int bh = FFrameScan.Bitmap ? FFrameScan.Bitmap->Height() : 0;
    x = std::clamp(x, 0, bw);
    y = std::clamp(y, 0, bh);
    w = std::min(w, bw - x);
    h = std::min(h, bh - y);
    if (FFrameScan.Bitmap) SetScanArea(FFrameScan, x, y, w, h);
    FFrameRect = RectFromSize(x, y, w, h);
    UpdateInner();
}

void TMacFrame::EnsureFrameWindow(int w, int h) {
    if (FFrameRect.Width() != w || FFrameRect.Height() != h) SetFrameWindow(0, 0, w, h);
}

// A picture that can't be converted, or is empty, leaves the frame as it was.
void TMacFrame::ShowPicture(const TPicture* picture) {
    try {
        auto b = PictureToBitmap24(picture);
        if (b && b->Width() > 0 && b->Height() > 0) ShowGraphic(b.get(), true);
    } catch (...) {}
}

void TMacFrame::ShowGraphic(const TDibBitmap* graphic, bool shrinkOnly) {
    if (!FFrameScan.Bitmap || FFrameScan.Bitmap->Width() < Width() + 8 || FFrameScan.Bitmap->Height() < Height() + 8) {
        SetMaxSize(Width() + 8, Height() + 8);
        EnsureFrameWindow(Width(), Height());
    }
    if (!FFrameScan.Bitmap) return;
    // FFrameScan is narrowed to the window, while FFrameRect counts from the bitmap's corner, so
    // drawing goes through a scan of the whole bitmap.
    TBmpScan frame;
    AttachScanGraphic(frame, FFrameScan.Bitmap);
    // When either side is 63 or less, the swatch is drawn on a 64 x 64 card and scaled to the
    // window, so its margins shrink too: 8 becomes 4 in a window 32 wide. The graphic isn't drawn
    // on this path.
    if (FShowColor && (Width() <= kSwatchLimit || Height() <= kSwatchLimit)) {
        TBmpScan work;
        CreateScan(work, kSwatchWork, kSwatchWork, 24);
        const TRect card = Rect(0, 0, kSwatchCard, kSwatchCard);
        WhiteCardWithShadow(work, card);
        const TRect inner = InsetRect4(card, FYohakuH, FYohakuV, FYohakuH, FYohakuV);
        FillScanColor(work, inner, Color());
        DrawRectShadow(TShadowToolkit::Rect7(), &work, inner, 0);
        StretchScanRectNearest(work, frame, card, FFrameRect);
        Invalidate();
        return;
    }
    WhiteCardWithShadow(frame, FFrameRect);
    if (graphic) {
        auto b24 = GraphicToBitmap24(graphic);
        if (!b24) return;
        const TRect box = shrinkOnly ? FitBoxInRectShrinkOnly(b24->Width(), b24->Height(), FInnerRect)
                                     : FitBoxInRect(b24->Width(), b24->Height(), FInnerRect);
        // The shadow goes first, so that the picture covers whatever part of it falls inside the
        // box.
        DrawRectShadow(TShadowToolkit::Rect7(), &frame, box, 0);
        TBmpScan src;
        AttachScanGraphic(src, b24.get());
        // At equal size a plain copy keeps the pixels as they are; only a real change of size
        // needs bilinear filtering.
        if (box.Width() == src.Width && box.Height() == src.Height) StretchScanRectNearest(src, frame, src.Bounds, box);
        else StretchScanRectBilinear(src, frame, src.Bounds, box);
        Invalidate();
    } else if (FShowColor) {
        FillScanColor(frame, FInnerRect, Color());
        DrawRectShadow(TShadowToolkit::Rect7(), &frame, FInnerRect, 0);
        Invalidate();
    }
}

void TMacFrame::PaintAt(TCanvas& canvas, int dx, int dy) {
    if (!FFrameScan.Bitmap || !RectIsNonEmpty(FFrameRect)) return;
    TDibImage img(*FFrameScan.Bitmap);
    canvas.DrawImage(ShiftedRect(ClientRect(), dx, dy), img.Image(), FFrameRect);
}

void TMacFrame::PaintToCanvas(TCanvas& canvas, int x, int y) {
    PaintTo(canvas, x, y);
    PaintAt(canvas, x, y);
}

void TMacFrame::PaintSelf() { PaintAt(Canvas(), 0, 0); }

void TMacFrame::Paint() { PaintSelf(); }
