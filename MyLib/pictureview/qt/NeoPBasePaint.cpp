// The picture view drawing: the load and highlight effects on their timer, the
// black bar, the placing of the picture and the view composed and painted.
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
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "imaging/core/SkinSlice.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictinfo/core/ExifReader.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PointEffects.h"
#include "pictureview/qt/NeoAlpha.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/DibImage.h"

namespace {
constexpr int kBlinkInterval = 800, kFadeInterval = 40, kSlideInterval = 20;
constexpr int kSlideStep = 5;
constexpr int kPlainFadeStep = 51;
constexpr int kBarTextInset = 20;

// The shared bar pictures, one per height, made on first use.
// Index 4: the bottom strip of the view on the parent's canvas.
constexpr int kBottomBar = 4;

// The pictures are shared by the views, so callers copy from the returned scan and don't draw into
// it. Index 0, an index out of range or a failed load gives nullptr.
const TBmpScan* BarPicture(int i) {
    static TBmpScan bars[5];
    static bool tried[5] = {};
    if (i <= 0 || i > kBottomBar) return nullptr;
    const TNPBlackBarType t = i == kBottomBar ? cblackHT18 : static_cast<TNPBlackBarType>(i);
    if (!tried[i]) {
        // Marked before loading, so a strip that fails to load isn't looked up again at every
        // Render.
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
    // Success is read from the scan itself after the resize. On false the scan can't be relied on
    // to have the wanted size, and callers give up the step.
    ResizeScan(scan, w, h, 24);
    return scan.Bitmap && scan.Width == w && scan.Height == h;
}

// The mark over the buffer at the offset; its white pixels leave the buffer showing.
void CopyScanWhiteClear(const TBmpScan& mark, TBmpScan& dest, TPoint at) {
    for (int y = 0; y < mark.Height; ++y) {
        const int dy = at.Y + y;
        // The offset may be negative or reach past the buffer; rows and columns outside are
        // skipped. With at.X = -3 and a buffer starting at 0, the mark's first three columns are
        // dropped.
        if (dy < dest.Bounds.Top || dy >= dest.Bounds.Bottom) continue;
        for (int x = 0; x < mark.Width; ++x) {
            const int dx = at.X + x;
            if (dx < dest.Bounds.Left || dx >= dest.Bounds.Right) continue;
            const uint8_t* p = mark.Pixel24(mark.X + x, mark.Y + y);
            // Only exact white is clear; a pixel of 254, 255, 255 is copied.
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            uint8_t* q = dest.Pixel24(dx, dy);
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
        }
    }
}
}  // namespace

// Can be called with no effect running. FScreen isn't restored: it keeps the last frame drawn, so
// a caller that wants the final picture must render again.
template <class TBase>
void TPBaseView<TBase>::StopEffect() {
    // The timer goes first, so no tick can meet the freed buffers.
    FEffectTimer.reset();
    FreeScan(FEffect.OldScreen);
    FreeScan(FEffect.NewScreen);
    FEffect = TMPEffect{};
}

// Kind 1 blinks black and white, 2 fades, and 3 and above are drawn by DrawTransitionFrame. The
// two end screens are prepared once here and EffectTick only mixes them into FScreen.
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
        // An even level shows the old screen, so the first tick repeats what is visible and the
        // exchanged colours come with the second.
        FEffect.Level = 2;
        // Nothing to blink: no timer.
        if (FHighCount + FBlackCount <= 0) return;
    } else try {
            // The shown screen has to be saved before Render, which draws the new picture into the
            // same FScreen.
            StretchScanRectNearest(FScreen, FEffect.OldScreen, FScreen.Bounds, FScreen.Bounds);
            FEffect.OldDisplay = FDisplayRect;
            if (FMagnify != 0) FZoom.SetRatio(FMagnify / 10.0L, Shown()->Bounds);
            Render();
            StretchScanRectNearest(FScreen, FEffect.NewScreen, FScreen.Bounds, FScreen.Bounds);
            FEffect.NewDisplay = FDisplayRect;
            // The old picture stays on screen until the first frame.
            StretchScanRectNearest(FEffect.OldScreen, FScreen, FScreen.Bounds, FScreen.Bounds);
            // A fade is limited to the area covered by either picture; the other transitions use
            // the whole screen.
            FEffect.Area = kind <= 2 ? UnionRects(FEffect.OldDisplay, FEffect.NewDisplay) : FEffect.OldScreen.Bounds;
            FEffect.Level = 2;
        } catch (...) {
            StopEffect();
            return;
        }
    // The timer has no owner component. The view holds it, so the captured this stays valid as
    // long as the timer exists.
    FEffectTimer = std::make_unique<TTimer>(nullptr);
    FEffectTimer->OnTimer = [this](TObject*) { EffectTick(); };
    FEffectTimer->SetInterval(kind == 1 ? kBlinkInterval : kind == 2 ? kFadeInterval : kSlideInterval);
    FEffectTimer->SetEnabled(true);
}

template <class TBase>
void TPBaseView<TBase>::EffectTick() {
    try {
        if (FEffect.Kind == 1) {
            // The parity of the level picks the screen. Blinking has no end of its own, and when
            // the 16-bit counter wraps from 65535 to 0 the alternation still holds.
            const TBmpScan& frame = FEffect.Level % 2 == 0 ? FEffect.OldScreen : FEffect.NewScreen;
            StretchScanRectNearest(frame, FScreen, frame.Bounds, FScreen.Bounds);
            this->Repaint();
            ++FEffect.Level;
        } else if (FEffect.Kind == 2) {
            BlendScansInRect(FEffect.OldScreen, FEffect.NewScreen, FScreen, FEffect.Level, FEffect.Area);
            this->Repaint();
            // With a step of 51 the levels drawn are 2, 53, 104, 155 and 206; the next, 257, is
            // over 254 and ends the fade after five frames.
            FEffect.Level = static_cast<uint16_t>(FEffect.Level + (FPlain ? kPlainFadeStep : FDXofFade));
            if (FEffect.Level > 254) Finish();
        } else if (FEffect.Kind >= 3) {
            DrawTransitionFrame(FEffect.OldScreen, FEffect.NewScreen, FScreen, FEffect.Kind, FEffect.Level,
                                FEffect.Area);
            this->Repaint();
            // The levels run 2, 7, 12 up to 97; the next, 102, ends the transition after twenty
            // frames.
            FEffect.Level = static_cast<uint16_t>(FEffect.Level + kSlideStep);
            if (FEffect.Level >= 100) Finish();
        }
    } catch (...) {
        StopEffect();
    }
}

// Builds the bar and returns the height left above it for the picture, or the full height when
// there is no bar.
template <class TBase>
int TPBaseView<TBase>::PrepareBar() {
    const TBmpScan* bar = FPlain ? (FEnableBotInfo ? BarPicture(kBottomBar) : nullptr) : BarPicture(FBlackBarType);
    // The bar is shown only if more than 100 pixels remain above it: an 18-pixel bar needs a view
    // at least 119 high.
    if (!bar || bar->Height + 100 >= this->Height()) {
        FreeScan(FBar);
        return this->Height();
    }
    if (!SizeScan(FBar, this->Width(), bar->Height)) return this->Height();
    StretchScanRectNearest(*bar, FBar, bar->Bounds, FBar.Bounds);
    if (OnDrawBarInfo) {
        // The handler takes the record pointer by reference; a local copy keeps it from replacing
        // FInfo.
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

// Needs the FFrameRect that Render has just set, and fills the rectangles used for drawing and for
// mapping the mouse.
template <class TBase>
void TPBaseView<TBase>::Place() {
    TBmpScan* shown = Shown();
    if (!shown) return;
    if (FMagnify == 0) {
        FDisplayRect = FitBoxInRectShrinkOnly(shown->Width, shown->Height, FFrameRect);
        FSourceRect = shown->Bounds;
        // A picture 2000 wide shown 500 wide gives 0.25. The test for an empty source avoids a
        // division by zero.
        FRatio =
            FSourceRect.Width() < 1 ? (FPlain ? 0.0L : 1.0L) : (long double)FDisplayRect.Width() / FSourceRect.Width();
    } else {
        // The zoom is set up again only when the shown picture's bounds differ from those it
        // holds, so ordinary redraws leave it as it is.
        if (!(FZoom.SourceRect == shown->Bounds)) FZoom.SetRatio(FMagnify / 10.0L, shown->Bounds);
        FZoom.FitToFrame(FFrameRect);
        // During a drag ScrollBy has already placed the view, and centring again here would work
        // against it.
        if (!FZoom.Fits && !FDragging) FZoom.CentreOn(FZoom.Centre);
        FDisplayRect = FZoom.DisplayRect;
        FSourceRect = FZoom.SourcePart;
        // The plain view reports the ratio measured from the rectangles, the other the requested
        // one: a magnification of 25 gives 2.5.
        FRatio = FPlain ? (FSourceRect.Width() < 1 ? 0.0L : (long double)FDisplayRect.Width() / FSourceRect.Width())
                        : FMagnify / 10.0L;
    }
}

// Composes the whole view into FScreen; Paint then only copies it. The order matters: the bar
// fixes the buffer's height, the frame fixes FFrameRect, and Place needs both before the picture
// is drawn.
template <class TBase>
void TPBaseView<TBase>::Render() {
    if (this->Width() <= 0 || this->Height() <= 0) return;
    const int h = PrepareBar();
    if (h <= 0 || !SizeScan(FScreen, this->Width(), h)) return;
    FBufferRect = FScreen.Bounds;
    if (OnBeforeDraw) OnBeforeDraw(this, FScreen, FBufferRect);
    // The handler gets the buffer by reference and may have released it.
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
    // In an unskinned buffer of 400 x 382 this leaves 388 x 370 for the picture, with more room at
    // the right and bottom than at the left and top.
    FFrameRect = InsetRect4(FFrameRect, 5, 5, 7, 7);
    TBmpScan* shown = Shown();
    // The sprite's icon over a copy of the picture; that copy is drawn instead.
    if (shown && FSpriteOn && Sprite.Icon && FSpriteBuffer.Bitmap &&
        SizeScan(FSpriteBuffer, shown->Width, shown->Height)) {
        // The copy is made afresh each time, so an icon that has moved leaves no trace at its
        // former place.
        StretchScanRectNearest(*shown, FSpriteBuffer, shown->Bounds, FSpriteBuffer.Bounds);
        QImage img = TDibImage::Writable(*FSpriteBuffer.Bitmap);
        TCanvas canvas(&img);
        DrawMaskedIcon(canvas, *Sprite.Icon, Sprite.Pos);
        shown = &FSpriteBuffer;
    }
    if (shown) {
        // Place measures Shown(), not the sprite copy; the rectangles still fit because both have
        // the same size. The smooth scaling below is left out during a drag and made up for by the
        // Render in UpStep.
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
    // Raised after the picture is drawn, so a handler that reads the screen or the rectangles
    // finds the new ones.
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
        // Only the part inside the mirror is copied. At MirrorPos.X = 10, a screen 400 wide and a
        // mirror 300 wide, columns 0 to 289 of the screen land on 10 to 299.
        const TRect to = RectFromSize(MirrorPos.X, MirrorPos.Y, FScreen.Width, FScreen.Height);
        TRect clipped;
        if (IntersectRects(to, mirror.Bounds, clipped) && RectIsNonEmpty(clipped))
            StretchScanRectNearest(FScreen, mirror, ShiftedRect(clipped, -MirrorPos.X, -MirrorPos.Y), clipped);
        // The mirror bitmap belongs to someone else, so the local scan lets go of it before it is
        // destroyed.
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

// Has no test for an unchanged value: setting true again fits the buffer to the shown picture and
// redraws, which also shows a changed Sprite.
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

// Emits the drawing members for both base classes; without these lines the definitions above would
// not be available to other sources.
template class TPBaseView<TCustomControl>;
template class TPBaseView<TGraphicControl>;
