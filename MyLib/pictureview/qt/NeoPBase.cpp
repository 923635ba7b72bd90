/*
 * Takes in a picture, optionally composes it into an alpha frame, and shows it at once or through
 * a timed effect. LoadFileInfo, SetBitmap and ShowScan replace FPict and, given a bitmap, pass
 * through ShowAlphaScan, which either starts an effect or calls Finish to draw and send
 * OnPictLoaded. TPBaseZoom holds the geometry, with ViewRect in zoomed pixels and SourcePart in
 * source pixels; its order of calls is SetRatio, FitToFrame, CentreOn, then ScrollBy. TMyPBase is
 * the plain variant, which can also show copies of two outside buffers.
 */
#include "pictureview/qt/NeoPBase.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <type_traits>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include "base/core/TextUtils.h"
#include "controls/core/ShadowPainters.h"
#include "imaging/core/AlphaImage.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "imaging/core/SkinSlice.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictinfo/core/ExifReader.h"
#include "imaging/core/PointEffects.h"
#include "pictureview/qt/NeoAlpha.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/DibImage.h"

namespace {
constexpr int kMinViewSide = 64;
}  // namespace

// Computes only the zoomed size: ratio 2.5 on a 300 x 200 source gives 750 x 500. The display and
// view rectangles stay as they were until FitToFrame and CentreOn run.
void TPBaseZoom::SetRatio(long double ratio, const TRect& source) {
    Ratio = ratio;
    SourceRect = source;
    SourceW = source.Width();
    SourceH = source.Height();
    ZoomW = static_cast<int32_t>(Round(Ratio * SourceW));
    ZoomH = static_cast<int32_t>(Round(Ratio * SourceH));
    ZoomRect = Rect(0, 0, ZoomW, ZoomH);
}

// Each axis is treated alone: it is centred if the zoomed picture fits and fills the frame if not.
// In a 400 x 300 frame at 0,0, a 300 x 500 zoom spans 50 to 350 across and the full height. Fits
// is then false and ViewRect is left for CentreOn to set.
void TPBaseZoom::FitToFrame(const TRect& frame) {
    FrameRect = frame;
    DisplayRect = frame;
    const int fw = frame.Width(), fh = frame.Height();
    if (fw >= ZoomW) DisplayRect.Left = frame.Left + (fw - ZoomW) / 2, DisplayRect.Right = DisplayRect.Left + ZoomW;
    if (fh >= ZoomH) DisplayRect.Top = frame.Top + (fh - ZoomH) / 2, DisplayRect.Bottom = DisplayRect.Top + ZoomH;
    Fits = fw >= ZoomW && fh >= ZoomH;
    if (Fits) {
        ViewRect = ZoomRect;
        SourcePart = SourceRect;
    }
}

// Divides by Ratio, which must not be zero. At ratio 2.5 a view from 100 to 400 covers source
// pixels 40 to 160, plus the source offset, with its centre at 100.
void TPBaseZoom::SourcePartFromView() {
    auto f = [&](int v) { return static_cast<int32_t>(std::floor(v / Ratio)); };
    SourcePart = ShiftedRect(Rect(f(ViewRect.Left), f(ViewRect.Top), f(ViewRect.Right), f(ViewRect.Bottom)),
                             SourceRect.Left, SourceRect.Top);
    Centre = Point((SourcePart.Left + SourcePart.Right) / 2, (SourcePart.Top + SourcePart.Bottom) / 2);
}

// Takes p in source coordinates and needs DisplayRect from FitToFrame, which is never larger than
// the zoomed picture. With a zoom 750 wide and a display 400 wide, a centre at 725 moves back to
// 550, so the view is 350 to 750.
void TPBaseZoom::CentreOn(TPoint p) {
    const int dw = DisplayRect.Width(), dh = DisplayRect.Height();
    p = Point(std::clamp(p.X - SourceRect.Left, 0, SourceW), std::clamp(p.Y - SourceRect.Top, 0, SourceH));
    TPoint c = Point(static_cast<int32_t>(Round(p.X * Ratio)), static_cast<int32_t>(Round(p.Y * Ratio)));
    // Written as + dw / 2 - dw so that an odd width still ends exactly at ZoomW; subtracting dw /
    // 2 alone would overshoot by one.
    if (c.X - dw / 2 < 0) c.X = dw / 2;
    else if (c.X - dw / 2 + dw > ZoomW) c.X = ZoomW + dw / 2 - dw;
    if (c.Y - dh / 2 < 0) c.Y = dh / 2;
    else if (c.Y - dh / 2 + dh > ZoomH) c.Y = ZoomH + dh / 2 - dh;
    ViewRect = RectFromSize(c.X - dw / 2, c.Y - dh / 2, dw, dh);
    SourcePartFromView();
    SavedView = ViewRect;
}

// Offsets count from SavedView, which is not advanced here, so callers pass the total distance: 30
// and then 50 from a left edge of 100 give 130 and then 150. The result tells whether the source
// centre changed; at high ratios a small shift can move ViewRect and still return false.
bool TPBaseZoom::ScrollBy(int dx, int dy) {
    const int w = SavedView.Width(), h = SavedView.Height();
    TRect v = ShiftedRect(SavedView, dx, dy);
    if (v.Left < 0) v.Left = 0;
    else if (v.Left + w > ZoomW) v.Left = ZoomW - w;
    if (v.Top < 0) v.Top = 0;
    else if (v.Top + h > ZoomH) v.Top = ZoomH - h;
    ViewRect = RectFromSize(v.Left, v.Top, w, h);
    const TPoint before = Centre;
    SourcePartFromView();
    return !(Centre == before);
}

template <class TBase>
TPBaseView<TBase>::TPBaseView(TComponent* owner) : TBase(owner), FRandom(std::random_device{}()) {
    if constexpr (std::is_base_of_v<TWinControl, TBase>) this->SetDoubleBuffered(true);
    this->SetColor(clWhite);
    FOwnInfo = NewPictInfo();
    // Must precede SetBounds, which already renders.
    InitAlphaScan(FPict);
    this->SetBounds(this->Left(), this->Top(), 100, 100);
}

template <class TBase>
TPBaseView<TBase>::~TPBaseView() {
    StopEffect();
    FreeAlphaScan(FPict);
    FreeScan(FComposed);
    FreeScan(FHighlight);
    FreeScan(FScreen);
    FreeScan(FBar);
}

template <class TBase>
void TPBaseView<TBase>::SetSmoothStretch(bool v) {
    if (v == FSmoothStretch) return;
    FSmoothStretch = v;
    Render();
}

// Values from 0 to 254 are kept; -5 becomes 1 and 300 becomes 120.
template <class TBase>
void TPBaseView<TBase>::SetDXofFade(int v) {
    FDXofFade = v < 0 ? 1 : v > 254 ? 120 : v;
}

// The cast accepts only views built on the same TBase; any other control, or the view itself,
// clears the link.
template <class TBase>
void TPBaseView<TBase>::SetLinkPBase(TControl* c) {
    auto* view = dynamic_cast<TPBaseView*>(c);
    FLinkPBase = view == this ? nullptr : view;
}

// The value is in tenths, so 25 means ratio 2.5, while 0 leaves FZoom untouched. A plain view sets
// the ratio only when a picture is shown and sends no change event.
template <class TBase>
void TPBaseView<TBase>::SetMagnify(uint16_t v) {
    StopEffect();
    FMagnify = v;
    if (v != 0 && (!FPlain || Shown())) FZoom.SetRatio(v / 10.0L, Shown() ? Shown()->Bounds : Rect(0, 0, 100, 100));
    Render();
    if (OnChangeMagnify && !FPlain) OnChangeMagnify(this);
}

template <class TBase>
void TPBaseView<TBase>::SetBarType(int v) {
    if (v == FBarType) return;
    if (FPlain) {
        FBarType = v >= 8 ? 0 : v;
        FBarLine = FInfo ? PictInfoSummary(*FInfo, FBarTexts, FBarType) : "";
    } else if (v < 8) {
        FBarType = v;
        FBarLine = FInfo ? PictInfoSummary(*FInfo, FBarTexts, v) : "";
    } else {
        // From 8 up, a view that is not plain stores 0 and shows the bare file name instead of a
        // summary.
        FBarType = 0;
        FBarLine = std::filesystem::path(FFileName).filename().string();
    }
    Render();
}

template <class TBase>
void TPBaseView<TBase>::SetBlackBarType(TNPBlackBarType v) {
    if (v == FBlackBarType) return;
    FBlackBarType = v;
    if (v == cblackNone) FreeScan(FBar);
    Render();
}

template <class TBase>
bool TPBaseView<TBase>::LoadFile(const std::string& fileName) {
    ClearPictInfo(*FOwnInfo);
    TPictInfo* info = FOwnInfo.get();
    return LoadFileInfo(fileName, info);
}

// A null info goes back through LoadFile, which passes the view's own record, so the two calls
// cannot loop. A caller's record is kept by pointer in FInfo and must live as long as the view
// uses it.
template <class TBase>
bool TPBaseView<TBase>::LoadFileInfo(const std::string& fileName, TPictInfo*& info) {
    if (!info) return LoadFile(fileName);
    if (OnPictPreLoad) OnPictPreLoad(this);
    FreeAlphaScan(FPict);
    FreeScan(FComposed);
    if (ImageLoader) ImageLoader(this, fileName, info, FPict);
    // The built-in loader runs only if the ImageLoader callback left no bitmap.
    if (!FPict.Color.Bitmap) {
        try {
            LoadAlphaScanOriented(fileName, info, FPict);
        } catch (...) {
            FreeAlphaScan(FPict);
        }
    }
    if (!FPict.Color.Bitmap) {
        FFileName.clear();
        return false;
    }
    ReadPictInfoIfMissing(fileName, *info);
    // The view's own record carries the name of the picture it shows (bar modes 6 and 7).
    if (info == FOwnInfo.get()) info->FileName = std::filesystem::path(fileName).filename().string();
    FFileName = fileName;
    // Fills FBarTexts, which the summary on the next line reads.
    PictInfoToExifRecDt(*info, FBarTexts);
    FBarLine = FPlain || FBarType != 0 ? PictInfoSummary(*info, FBarTexts, FBarType)
                                       : std::filesystem::path(fileName).filename().string();
    FInfo = info;
    if (OnExpandExif) OnExpandExif(this, fileName, info, FBarTexts);
    ShowAlphaScan();
    return true;
}

template <class TBase>
void TPBaseView<TBase>::SetBitmap(const TDibBitmap* bitmap) {
    FFileName.clear();
    ClearPictInfo(*FOwnInfo);
    FInfo = nullptr;
    FreeAlphaScan(FPict);
    FreeScan(FComposed);
    if (bitmap) {
        // The view keeps a 24-bit copy, so the caller's bitmap stays its own.
        if (auto copy = GraphicToBitmap24(bitmap)) AttachScanOwned(FPict.Color, std::move(copy));
    }
    if (!FPict.Color.Bitmap) {
        Render();
        this->Invalidate();
        return;
    }
    ShowAlphaScan();
}

template <class TBase>
void TPBaseView<TBase>::SetAlphaOn(bool v) {
    FAlphaOn = v;
    // During a transition only the flag is stored, and it takes effect with the next picture. Kind
    // 1, the highlight effect, may be interrupted.
    if (!FEffectTimer || FEffect.Kind == 1) {
        NoEffectOnce = true;
        ShowAlphaScan();
    }
}

template <class TBase>
void TPBaseView<TBase>::ShowAlphaScan() {
    StopEffect();
    FreeScan(FComposed);
    FreeScan(FHighlight);
    FreeScan(FSpriteBuffer);
    if (FPict.Color.Bitmap) {
        const int w = FPict.Color.Bitmap->Width(), h = FPict.Color.Bitmap->Height();
        // A fixed magnification survives only while pictures keep the same size; a new size resets
        // it to 0 and reports the change.
        if (!FPlain && FMagnify != 0 && (w != FLastW || h != FLastH)) {
            FMagnify = 0;
            if (OnChangeMagnify) OnChangeMagnify(this);
        }
        FLastW = w, FLastH = h;
    }
    if (FAlphaOn && AlphaCompo && AlphaCompo->HasFrame() && FPict.Color.Bitmap) {
        try {
            if (auto composed = AlphaCompo->ComposeOver(&FPict.Color)) AttachScanOwned(FComposed, std::move(composed));
        } catch (...) {
            FreeScan(FComposed);
        }
    }
    // Maps EffectNo to an effect kind. The order is not straight: entry 7 gives kind 9 and entry 8
    // gives kind 8. The random choices below draw from ranges of kinds instead, such as 7 to 10
    // for CPEFT_RANDOMDOOR.
    static const int kinds[] = {0, 2, 3, 4, 5, 6, 7, 9, 8, 10};
    // An effect needs a screen drawn earlier; without one, as when hidden or told to skip once,
    // the picture goes straight to Finish.
    if (EffectNo != CPEFT_NONE && this->Visible() && !NoEffectOnce && FScreen.Bitmap) {
        if (OnEffectStart && !FPlain) OnEffectStart(this);
        int kind;
        switch (EffectNo) {
        case CPEFT_RANDOM:
            kind = 2 + static_cast<int>(FRandom() % 9);
            break;
        case CPEFT_RANDOMSHIFT:
            kind = 3 + static_cast<int>(FRandom() % 4);
            break;
        case CPEFT_RANDOMDOOR:
            kind = 7 + static_cast<int>(FRandom() % 4);
            break;
        case CPEFT_RANDOMOPEN:
            kind = 7 + static_cast<int>(FRandom() % 2);
            break;
        case CPEFT_RANDOMCLOSE:
            kind = 9 + static_cast<int>(FRandom() % 2);
            break;
        default:
            kind = kinds[EffectNo];
        }
        StartEffect(kind);
    } else Finish();
    NoEffectOnce = false;
}

template <class TBase>
void TPBaseView<TBase>::SetEnableHighlight(bool v) {
    FEnableHighlight = v;
    StopEffect();
    FreeScan(FHighlight);
    if (v) {
        if (TBmpScan* shown = Shown()) {
            CreateScan(FHighlight, shown->Width, shown->Height, 24);
            // Source and target have the same size, so this is a plain copy, and the swap below
            // leaves the shown picture unchanged.
            StretchScanRectNearest(*shown, FHighlight, shown->Bounds, FHighlight.Bounds);
            SwapBlackWhite(FHighlight, FHighlight.Bounds, FHighCount, FBlackCount);
            if (OnHighlight) OnHighlight(this, FHighCount, FBlackCount, shown->Width * shown->Height);
            Render();
            StartEffect(1);
        }
    }
    Render();
    this->Repaint();
}

template <class TBase>
void TPBaseView<TBase>::Finish() {
    StopEffect();
    if (FEnableHighlight) {
        // Rebuilt from the new picture.
        SetEnableHighlight(false);
        // Turning it off and on again recounts the pixels and sends OnHighlight for the new
        // picture.
        SetEnableHighlight(true);
    } else {
        Render();
        this->Repaint();
    }
    TPictInfo* info = FInfo;
    if (OnPictLoaded) OnPictLoaded(this, FFileName, info, Shown());
}

template <class TBase>
void TPBaseView<TBase>::SetBounds(int left, int top, int width, int height) {
    TBase::SetBounds(left, top, width, height);
    // A resize drops the running effect, draws the final view at the new size and sends
    // OnPictLoaded here, because Finish is not called on this path.
    if (FEffectTimer) {
        StopEffect();
        TPictInfo* info = FInfo;
        Render();
        if (OnPictLoaded) OnPictLoaded(this, FFileName, info, Shown());
        return;
    }
    Render();
}

template <class TBase>
void TPBaseView<TBase>::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
    minWidth = kMinViewSide;
    minHeight = kMinViewSide;
    TBase::ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
}

// The template bodies are in this source file, so a view on another base class needs its own line
// here to link.
template class TPBaseView<TCustomControl>;
template class TPBaseView<TGraphicControl>;

TMyPBase::TMyPBase(TComponent* owner) : TPBaseView<TGraphicControl>(owner) {
    // Set after the base constructor, whose first render still runs with the default value.
    FPlain = true;
    EffectNo = CPEFT_FADE;
    FRatio = 0;
}

void TMyPBase::SetEnableBotInfo(bool v) {
    FEnableBotInfo = v;
    if (!v) FreeScan(FBar);
    Render();
    Repaint();
}

// Keeps pointers only: both scans must stay alive while set here, and nothing is shown until
// SelectBuffer.
void TMyPBase::SetBufferScans(TBmpScan* intermediate, TBmpScan* result) {
    FBuffers[0] = intermediate;
    FBuffers[1] = result;
}

void TMyPBase::SelectBuffer(int index) {
    // A bad index or an empty buffer is ignored, leaving the selection and the picture as they
    // were.
    if (index < 0 || index > 1 || !FBuffers[index] || !FBuffers[index]->Bitmap) return;
    FSelected = index;
    ShowScan(*FBuffers[index]);
}

void TMyPBase::ShowScan(const TBmpScan& scan) {
    if (!scan.Bitmap) return;
    // Copied before the old picture is freed, so a failed copy keeps the current view and scan may
    // even be the view's own. Later changes to the buffer show only after another call.
    std::unique_ptr<TDibBitmap> copy = CopyBitmapRectToNew(scan.Bitmap, scan.Bounds);
    if (!copy) return;
    FFileName.clear();
    FInfo = nullptr;
    FreeAlphaScan(FPict);
    FreeScan(FComposed);
    AttachScanOwned(FPict.Color, std::move(copy));
    ShowAlphaScan();
}
