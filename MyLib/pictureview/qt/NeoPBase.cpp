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
#include "pictureview/core/PointEffects.h"
#include "pictureview/qt/NeoAlpha.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/DibImage.h"

namespace {
constexpr int kBlinkInterval = 800, kFadeInterval = 40, kSlideInterval = 20;
constexpr int kSlideStep = 5;
constexpr int kPlainFadeStep = 51;
constexpr int kBarTextInset = 20;
constexpr int kMinViewSide = 64;

// The shared bar pictures, one per height, made on first use.
// Index 4: the bottom strip of the view on the parent's canvas.
constexpr int kBottomBar = 4;

const TBmpScan* BarPicture(int i) {
    static TBmpScan bars[5];
    static bool tried[5] = {};
    if (i <= 0 || i > kBottomBar) return nullptr;
    const TNPBlackBarType t = i == kBottomBar ? cblackHT18 : static_cast<TNPBlackBarType>(i);
    if (!tried[i]) {
        tried[i] = true;
        static const char* names[5] = {"", "PNG_BLACK18", "PNG_BLACK20", "PNG_BLACK32", "PNG_GRBOTTOM"};
        LoadScanResource(bars[i], names[i], ".png");
        // Strips not carried are made from the 18-pixel one.
        if (!bars[i].Bitmap && i == kBottomBar) LoadScanResource(bars[i], "PNG_BLACK18", ".png");
        if (!bars[i].Bitmap && t == cblackHT20) {
            // No 20-pixel strip is carried: the 18-pixel one stretched to 20.
            TBmpScan b18;
            LoadScanResource(b18, "PNG_BLACK18", ".png");
            if (b18.Bitmap) {
                CreateScan(bars[i], b18.Width, 20, 24);
                StretchScanRectBilinear(b18, bars[i], b18.Bounds, bars[i].Bounds);
            }
        }
    }
    return bars[i].Bitmap ? &bars[i] : nullptr;
}

// The scan at w x h, kept when it already has that size.
bool SizeScan(TBmpScan& scan, int w, int h) {
    ResizeScan(scan, w, h, 24);
    return scan.Bitmap && scan.Width == w && scan.Height == h;
}

// The mark over the buffer at the offset; its white pixels leave the buffer showing.
void CopyScanWhiteClear(const TBmpScan& mark, TBmpScan& dest, TPoint at) {
    for (int y = 0; y < mark.Height; ++y) {
        const int dy = at.Y + y;
        if (dy < dest.Bounds.Top || dy >= dest.Bounds.Bottom) continue;
        for (int x = 0; x < mark.Width; ++x) {
            const int dx = at.X + x;
            if (dx < dest.Bounds.Left || dx >= dest.Bounds.Right) continue;
            const uint8_t* p = mark.Pixel24(mark.X + x, mark.Y + y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            uint8_t* q = dest.Pixel24(dx, dy);
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
        }
    }
}

bool Contains(const TRect& r, TPoint p) { return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom; }
}  // namespace

void TPBaseZoom::SetRatio(long double ratio, const TRect& source) {
    Ratio = ratio;
    SourceRect = source;
    SourceW = source.Width();
    SourceH = source.Height();
    ZoomW = static_cast<int32_t>(Round(Ratio * SourceW));
    ZoomH = static_cast<int32_t>(Round(Ratio * SourceH));
    ZoomRect = Rect(0, 0, ZoomW, ZoomH);
}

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

void TPBaseZoom::SourcePartFromView() {
    auto f = [&](int v) { return static_cast<int32_t>(std::floor(v / Ratio)); };
    SourcePart = ShiftedRect(Rect(f(ViewRect.Left), f(ViewRect.Top), f(ViewRect.Right), f(ViewRect.Bottom)),
                             SourceRect.Left, SourceRect.Top);
    Centre = Point((SourcePart.Left + SourcePart.Right) / 2, (SourcePart.Top + SourcePart.Bottom) / 2);
}

void TPBaseZoom::CentreOn(TPoint p) {
    const int dw = DisplayRect.Width(), dh = DisplayRect.Height();
    p = Point(std::clamp(p.X - SourceRect.Left, 0, SourceW), std::clamp(p.Y - SourceRect.Top, 0, SourceH));
    TPoint c = Point(static_cast<int32_t>(Round(p.X * Ratio)), static_cast<int32_t>(Round(p.Y * Ratio)));
    if (c.X - dw / 2 < 0)
        c.X = dw / 2;
    else if (c.X - dw / 2 + dw > ZoomW)
        c.X = ZoomW + dw / 2 - dw;
    if (c.Y - dh / 2 < 0)
        c.Y = dh / 2;
    else if (c.Y - dh / 2 + dh > ZoomH)
        c.Y = ZoomH + dh / 2 - dh;
    ViewRect = RectFromSize(c.X - dw / 2, c.Y - dh / 2, dw, dh);
    SourcePartFromView();
    SavedView = ViewRect;
}

bool TPBaseZoom::ScrollBy(int dx, int dy) {
    const int w = SavedView.Width(), h = SavedView.Height();
    TRect v = ShiftedRect(SavedView, dx, dy);
    if (v.Left < 0)
        v.Left = 0;
    else if (v.Left + w > ZoomW)
        v.Left = ZoomW - w;
    if (v.Top < 0)
        v.Top = 0;
    else if (v.Top + h > ZoomH)
        v.Top = ZoomH - h;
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

template <class TBase>
void TPBaseView<TBase>::SetDXofFade(int v) {
    FDXofFade = v < 0 ? 1 : v > 254 ? 120 : v;
}

template <class TBase>
void TPBaseView<TBase>::SetLinkPBase(TControl* c) {
    auto* view = dynamic_cast<TPBaseView*>(c);
    FLinkPBase = view == this ? nullptr : view;
}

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

template <class TBase>
bool TPBaseView<TBase>::LoadFileInfo(const std::string& fileName, TPictInfo*& info) {
    if (!info) return LoadFile(fileName);
    if (OnPictPreLoad) OnPictPreLoad(this);
    FreeAlphaScan(FPict);
    FreeScan(FComposed);
    if (ImageLoader) ImageLoader(this, fileName, info, FPict);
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
    static const int kinds[] = {0, 2, 3, 4, 5, 6, 7, 9, 8, 10};
    if (EffectNo != CPEFT_NONE && this->Visible() && !NoEffectOnce && FScreen.Bitmap) {
        if (OnEffectStart && !FPlain) OnEffectStart(this);
        int kind;
        switch (EffectNo) {
        case CPEFT_RANDOM: kind = 2 + static_cast<int>(FRandom() % 9); break;
        case CPEFT_RANDOMSHIFT: kind = 3 + static_cast<int>(FRandom() % 4); break;
        case CPEFT_RANDOMDOOR: kind = 7 + static_cast<int>(FRandom() % 4); break;
        case CPEFT_RANDOMOPEN: kind = 7 + static_cast<int>(FRandom() % 2); break;
        case CPEFT_RANDOMCLOSE: kind = 9 + static_cast<int>(FRandom() % 2); break;
        default: kind = kinds[EffectNo];
        }
        StartEffect(kind);
    } else
        Finish();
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
        SetEnableHighlight(true);
    } else {
        Render();
        this->Repaint();
    }
    TPictInfo* info = FInfo;
    if (OnPictLoaded) OnPictLoaded(this, FFileName, info, Shown());
}

template <class TBase>
void TPBaseView<TBase>::StopEffect() {
    FEffectTimer.reset();
    FreeScan(FEffect.OldScreen);
    FreeScan(FEffect.NewScreen);
    FEffect = TMPEffect{};
}

template <class TBase>
void TPBaseView<TBase>::StartEffect(int kind) {
    StopEffect();
    if (!Shown() || !FScreen.Bitmap) return;
    FEffect.Kind = static_cast<uint16_t>(kind);
    const int w = FScreen.Bitmap->Width(), h = FScreen.Bitmap->Height();
    if (!SizeScan(FEffect.OldScreen, w, h) || !SizeScan(FEffect.NewScreen, w, h)) {
        StopEffect();
        return;
    }
    if (kind == 1) {
        StretchScanRectNearest(FScreen, FEffect.OldScreen, FScreen.Bounds, FScreen.Bounds);
        StretchScanRectNearest(FScreen, FEffect.NewScreen, FScreen.Bounds, FScreen.Bounds);
        int high = 0, black = 0;
        SwapBlackWhite(FEffect.NewScreen, FDisplayRect, high, black);
        FEffect.OldDisplay = FEffect.NewDisplay = FEffect.Area = FDisplayRect;
        FEffect.Level = 2;
        // Nothing to blink: no timer.
        if (FHighCount + FBlackCount <= 0) return;
    } else
        try {
            StretchScanRectNearest(FScreen, FEffect.OldScreen, FScreen.Bounds, FScreen.Bounds);
            FEffect.OldDisplay = FDisplayRect;
            if (FMagnify != 0) FZoom.SetRatio(FMagnify / 10.0L, Shown()->Bounds);
            Render();
            StretchScanRectNearest(FScreen, FEffect.NewScreen, FScreen.Bounds, FScreen.Bounds);
            FEffect.NewDisplay = FDisplayRect;
            // The old picture stays on screen until the first frame.
            StretchScanRectNearest(FEffect.OldScreen, FScreen, FScreen.Bounds, FScreen.Bounds);
            FEffect.Area = kind <= 2 ? UnionRects(FEffect.OldDisplay, FEffect.NewDisplay) : FEffect.OldScreen.Bounds;
            FEffect.Level = 2;
        } catch (...) {
            StopEffect();
            return;
        }
    FEffectTimer = std::make_unique<TTimer>(nullptr);
    FEffectTimer->OnTimer = [this](TObject*) { EffectTick(); };
    FEffectTimer->SetInterval(kind == 1 ? kBlinkInterval : kind == 2 ? kFadeInterval : kSlideInterval);
    FEffectTimer->SetEnabled(true);
}

template <class TBase>
void TPBaseView<TBase>::EffectTick() {
    try {
        if (FEffect.Kind == 1) {
            const TBmpScan& frame = FEffect.Level % 2 == 0 ? FEffect.OldScreen : FEffect.NewScreen;
            StretchScanRectNearest(frame, FScreen, frame.Bounds, FScreen.Bounds);
            this->Repaint();
            ++FEffect.Level;
        } else if (FEffect.Kind == 2) {
            BlendScansInRect(FEffect.OldScreen, FEffect.NewScreen, FScreen, FEffect.Level, FEffect.Area);
            this->Repaint();
            FEffect.Level = static_cast<uint16_t>(FEffect.Level + (FPlain ? kPlainFadeStep : FDXofFade));
            if (FEffect.Level > 254) Finish();
        } else if (FEffect.Kind >= 3) {
            DrawTransitionFrame(FEffect.OldScreen, FEffect.NewScreen, FScreen, FEffect.Kind, FEffect.Level,
                                FEffect.Area);
            this->Repaint();
            FEffect.Level = static_cast<uint16_t>(FEffect.Level + kSlideStep);
            if (FEffect.Level >= 100) Finish();
        }
    } catch (...) {
        StopEffect();
    }
}

template <class TBase>
int TPBaseView<TBase>::PrepareBar() {
    const TBmpScan* bar = FPlain ? (FEnableBotInfo ? BarPicture(kBottomBar) : nullptr) : BarPicture(FBlackBarType);
    if (!bar || bar->Height + 100 >= this->Height()) {
        FreeScan(FBar);
        return this->Height();
    }
    if (!SizeScan(FBar, this->Width(), bar->Height)) return this->Height();
    StretchScanRectNearest(*bar, FBar, bar->Bounds, FBar.Bounds);
    if (OnDrawBarInfo) {
        TPictInfo* info = FInfo;
        OnDrawBarInfo(this, FBar, info, FFileName);
    } else {
        QImage img = TDibImage::Writable(*FBar.Bitmap);
        TCanvas canvas(&img);
        DrawCenteredTextEllipsis(canvas, InsetRect4(FBar.Bounds, kBarTextInset, 0, kBarTextInset, 0), FBarLine,
                                 clWhite);
    }
    return this->Height() - FBar.Height;
}

template <class TBase>
void TPBaseView<TBase>::Place() {
    TBmpScan* shown = Shown();
    if (!shown) return;
    if (FMagnify == 0) {
        FDisplayRect = FitBoxInRectShrinkOnly(shown->Width, shown->Height, FFrameRect);
        FSourceRect = shown->Bounds;
        FRatio = FSourceRect.Width() < 1 ? (FPlain ? 0.0L : 1.0L)
                                         : (long double)FDisplayRect.Width() / FSourceRect.Width();
    } else {
        if (!(FZoom.SourceRect == shown->Bounds)) FZoom.SetRatio(FMagnify / 10.0L, shown->Bounds);
        FZoom.FitToFrame(FFrameRect);
        if (!FZoom.Fits && !FDragging) FZoom.CentreOn(FZoom.Centre);
        FDisplayRect = FZoom.DisplayRect;
        FSourceRect = FZoom.SourcePart;
        FRatio = FPlain ? (FSourceRect.Width() < 1 ? 0.0L : (long double)FDisplayRect.Width() / FSourceRect.Width())
                        : FMagnify / 10.0L;
    }
}

template <class TBase>
void TPBaseView<TBase>::Render() {
    if (this->Width() <= 0 || this->Height() <= 0) return;
    const int h = PrepareBar();
    if (h <= 0 || !SizeScan(FScreen, this->Width(), h)) return;
    FBufferRect = FScreen.Bounds;
    if (OnBeforeDraw) OnBeforeDraw(this, FScreen, FBufferRect);
    if (!FScreen.Bitmap) return;
    const long double before = FRatio;
    const bool skinned = FrameSkin.Skin && FrameSkin.Skin->Bitmap;
    if (skinned) {
        DrawScanNineSlice(*FrameSkin.Skin, FScreen, FBufferRect, !FrameSkin.NoCenter, FrameSkin.Margins);
        FFrameRect = InsetRect4(FBufferRect, FrameSkin.Margins.Left, FrameSkin.Margins.Top, FrameSkin.Margins.Right,
                                FrameSkin.Margins.Bottom);
        if (TMacFrameShadow* frame = TShadowToolkit::Frame()) frame->Draw(&FScreen, FFrameRect, 0, clBlack);
    } else {
        FillScanColor(FScreen, FBufferRect, this->Color());
        FillRectWithFrameShadow(&FScreen, FBufferRect, this->Color(), clBlack);
        FFrameRect = FBufferRect;
    }
    FFrameRect = InsetRect4(FFrameRect, 5, 5, 7, 7);
    TBmpScan* shown = Shown();
    // The sprite's icon over a copy of the picture; that copy is drawn instead.
    if (shown && FSpriteOn && Sprite.Icon && FSpriteBuffer.Bitmap &&
        SizeScan(FSpriteBuffer, shown->Width, shown->Height)) {
        StretchScanRectNearest(*shown, FSpriteBuffer, shown->Bounds, FSpriteBuffer.Bounds);
        QImage img = TDibImage::Writable(*FSpriteBuffer.Bitmap);
        TCanvas canvas(&img);
        DrawMaskedIcon(canvas, *Sprite.Icon, Sprite.Pos);
        shown = &FSpriteBuffer;
    }
    if (shown) {
        Place();
        // A transparent picture shows over a checkerboard, so hidden colours stay hidden.
        if (shown == &FPict.Color && IsAlphaScanValid(FPict))
            DrawAlphaFrameOrStretch(FPict, FScreen, FSourceRect, FDisplayRect);
        else
            StretchScanRectScaled(*shown, FScreen, FSourceRect, FDisplayRect, FDisplayRect,
                                  FSmoothStretch && !FastScale && !FDragging);
        if (FSelectFocus && skinned && FrameSkin.Focus && FrameSkin.Focus->Bitmap)
            CopyScanWhiteClear(*FrameSkin.Focus, FScreen, FrameSkin.FocusOffset);
        DropShadowBelowRect(&FScreen, FDisplayRect);
    }
    if (FRatio != before && OnRatioChanged) OnRatioChanged(this, FRatio);
    if (OnAfterDraw) OnAfterDraw(this, FScreen, FBufferRect);
    this->Invalidate();
}

template <class TBase>
void TPBaseView<TBase>::Paint() {
    if (!FScreen.Bitmap) return;
    if (MirrorBitmap) {
        TBmpScan mirror;
        AttachScanGraphic(mirror, MirrorBitmap);
        const TRect to = RectFromSize(MirrorPos.X, MirrorPos.Y, FScreen.Width, FScreen.Height);
        TRect clipped;
        if (IntersectRects(to, mirror.Bounds, clipped) && RectIsNonEmpty(clipped))
            StretchScanRectNearest(FScreen, mirror, ShiftedRect(clipped, -MirrorPos.X, -MirrorPos.Y), clipped);
        DetachScan(mirror);
    }
    TDibImage img(*FScreen.Bitmap);
    this->Canvas().DrawImage(FScreen.Bounds, img.Image(), FScreen.Bounds);
    if (FBar.Bitmap) {
        TDibImage bar(*FBar.Bitmap);
        this->Canvas().DrawImage(RectFromSize(0, FScreen.Height, FBar.Width, FBar.Height), bar.Image(), FBar.Bounds);
    }
}

template <class TBase>
void TPBaseView<TBase>::SetSelectFocus(bool v) {
    if (v == FSelectFocus) return;
    FSelectFocus = v;
    Render();
}

template <class TBase>
void TPBaseView<TBase>::SetSpriteOn(bool v) {
    FSpriteOn = v;
    if (!v) {
        FreeScan(FSpriteBuffer);
    } else if (TBmpScan* shown = Shown()) {
        SizeScan(FSpriteBuffer, shown->Width, shown->Height);
    }
    Render();
}

template <class TBase>
bool TPBaseView<TBase>::Diverted(TShiftState shift) const {
    if (!MouseHandler) return false;
    switch (ShiftMouseStat) {
        case smShift: return shift.Contains(ssShift);
        case smAlt: return shift.Contains(ssAlt);
        case smCtrl: return shift.Contains(ssCtrl);
        case smMiddle: return shift.Contains(ssMiddle);
        default: return false;
    }
}

template <class TBase>
void TPBaseView<TBase>::SetBounds(int left, int top, int width, int height) {
    TBase::SetBounds(left, top, width, height);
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

template <class TBase>
TPoint TPBaseView<TBase>::ToPicture(TPoint p) const {
    if (!FPict.Color.Bitmap) return Point(-1, -1);
    return MapPoint(p, FDisplayRect, FSourceRect);
}

template <class TBase>
bool TPBaseView<TBase>::IsPointOnPicture(TPoint p) const {
    if (!FPict.Color.Bitmap) return false;
    TPoint q = ToPicture(p);
    return q.X >= 0 && Contains(FPict.Color.Bounds, q);
}

template <class TBase>
bool TPBaseView<TBase>::CoreMouseDown(TMouseButton button, TShiftState shift, int x, int y, bool dbl) {
    if (button != mbLeft) return true;
    if (FBar.Bitmap && y >= FScreen.Height) {
        FDragging = false;
        if (OnClickBar)
            OnClickBar(this, button, shift, x, y);
        else
            SetBarType(FBarType + 1);
        return true;
    }
    FDragging = true;
    FMousePt = FDownPt = Point(x, y);
    FMousePict = FDownPict = ToPicture(FMousePt);
    if (dbl) {
        if (EnableMouseEnlarge) {
            FDragging = false;
            FZoom.Centre = FMousePict;
            SetMagnify(FMagnify == 0 ? 10 : 0);
        }
        return true;
    }
    if (FMagnify == 0 || !Shown()) return true;
    StopEffect();
    FZoom.SavedView = FZoom.ViewRect;
    return true;
}

template <class TBase>
void TPBaseView<TBase>::Pick() {
    if (!OnPickPoint || !PickPointOnClick || !FPict.Color.Bitmap) return;
    ReportPick();
}

template <class TBase>
void TPBaseView<TBase>::ReportPick() {
    if (!OnPickPoint) return;
    if (FMousePict.X >= 0 && Contains(FPict.Color.Bounds, FMousePict)) {
        const uint8_t* p = FPict.Color.Pixel24(FMousePict.X, FMousePict.Y);
        OnPickPoint(this, FMousePict, RGBToColor(p[2], p[1], p[0]));
    } else
        OnPickPoint(this, Point(-1, -1), clWhite);
}

template <class TBase>
void TPBaseView<TBase>::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (Diverted(shift) && MouseHandler->MouseDown) {
        MouseHandler->MouseDown(this, button, shift, x + this->Left(), y + this->Top());
        if (button == mbLeft && PickPointOnClick) Pick();
        return;
    }
    const bool dbl = shift.Contains(ssDouble);
    if (dbl && EnableLink && FLinkPBase && FLinkPBase->Visible() && EnableMouseEnlarge) {
        // The linked view toggles to the same value as this one.
        const uint16_t mine = FMagnify == 0 ? 10 : 0;
        if (FLinkPBase->FMagnify == mine) FLinkPBase->FMagnify = mine != 0 ? 0 : 10;
    }
    CoreMouseDown(button, shift, x, y, dbl);
    if (EnableLink && FLinkPBase && FLinkPBase->Visible()) FLinkPBase->CoreMouseDown(button, shift, x, y, dbl);
    TBase::MouseDown(button, shift, x, y);
    if (button == mbLeft && PickPointOnClick) Pick();
}

template <class TBase>
void TPBaseView<TBase>::DblClick() {
    // A double click arrives as a press with ssDouble; the event follows it.
    TBase::DblClick();
}

template <class TBase>
void TPBaseView<TBase>::DragStep(TShiftState shift, int x, int y) {
    if (shift.Contains(ssLeft) && FMagnify != 0 && Shown() && !FZoom.Fits) {
        if (FZoom.ScrollBy(FDownPt.X - x, FDownPt.Y - y)) Render();
    }
    FMousePt = Point(x, y);
    FMousePict = ToPicture(FMousePt);
    if (shift.Contains(ssLeft) && FMagnify == 0 && !FPlain) Pick();
}

template <class TBase>
void TPBaseView<TBase>::MouseMove(TShiftState shift, int x, int y) {
    if (Diverted(shift) && MouseHandler->MouseMove) {
        MouseHandler->MouseMove(this, shift, x + this->Left(), y + this->Top());
        return;
    }
    if (FDragging) {
        DragStep(shift, x, y);
        if (EnableLink && FLinkPBase && FLinkPBase->Visible() && FLinkPBase->FDragging)
            FLinkPBase->DragStep(shift, x, y);
    } else if (OnPickPoint) {
        FMousePt = Point(x, y);
        FMousePict = ToPicture(FMousePt);
        if (FPlain && !PickPointOnClick) ReportPick();
    }
    TBase::MouseMove(shift, x, y);
}

template <class TBase>
void TPBaseView<TBase>::UpStep() {
    const bool wasDragging = FDragging;
    FDragging = false;
    if (wasDragging && FSmoothStretch) Render();
    if (Shown() && !FEffectTimer && FEnableHighlight && FHighlight.Bitmap) StartEffect(1);
}

template <class TBase>
void TPBaseView<TBase>::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (Diverted(shift) && MouseHandler->MouseUp) {
        MouseHandler->MouseUp(this, button, shift, x + this->Left(), y + this->Top());
        return;
    }
    UpStep();
    if (EnableLink && FLinkPBase && FLinkPBase->Visible()) FLinkPBase->UpStep();
    TBase::MouseUp(button, shift, x, y);
}

template class TPBaseView<TCustomControl>;
template class TPBaseView<TGraphicControl>;

TMyPBase::TMyPBase(TComponent* owner) : TPBaseView<TGraphicControl>(owner) {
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

void TMyPBase::SetBufferScans(TBmpScan* intermediate, TBmpScan* result) {
    FBuffers[0] = intermediate;
    FBuffers[1] = result;
}

void TMyPBase::SelectBuffer(int index) {
    if (index < 0 || index > 1 || !FBuffers[index] || !FBuffers[index]->Bitmap) return;
    FSelected = index;
    ShowScan(*FBuffers[index]);
}

void TMyPBase::ShowScan(const TBmpScan& scan) {
    if (!scan.Bitmap) return;
    std::unique_ptr<TDibBitmap> copy = CopyBitmapRectToNew(scan.Bitmap, scan.Bounds);
    if (!copy) return;
    FFileName.clear();
    FInfo = nullptr;
    FreeAlphaScan(FPict);
    FreeScan(FComposed);
    AttachScanOwned(FPict.Color, std::move(copy));
    ShowAlphaScan();
}
