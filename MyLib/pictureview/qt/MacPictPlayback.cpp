// Area playback on the canvas: the marked areas shown in turn as a slow pan
// and zoom on the 60 ms timer, and the load effects of a timer started from
// outside.
#include <algorithm>
#include <cmath>

#include "base/core/FitRects.h"
#include "base/core/MessageBoxes.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/MaskedStretch.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "pictureview/core/ScanFill.h"
#include "pictureview/qt/MacPict.h"

// Plays the marked areas by drawing one numbered frame after another into the view bitmap.
// TimerTick advances either playback or a load effect; both end in ShowFrame, which fits the
// target, prepares the source picture once, computes the frame's geometry and lets DrawAreaFrame
// scale it. LastStep and LastIndex remember the frame in the view, and -1 forces a new drawing.
// Ticks run pending messages and can therefore be entered again, so stopping the timer and running
// deferred actions wait for the outermost call.
TAreaPlayParams TMacPict::PlayParams() const {
    TAreaPlayParams p;
    p.VideoFrameNumber = VideoFrameNumber;
    p.VideoWaitCount = VideoWaitCount;
    p.VideoLoop = VideoLoop;
    p.VideoPlayReverse = VideoPlayReverse;
    return p;
}

// Fewer than two areas give 0 frames, as there is nothing to move between.
int TMacPict::AreaFrameCount() const {
    const int n = static_cast<int>(FAreas.PlayAreas.size());
    return n < 2 ? 0 : ::AreaFrameCount(PlayParams(), n);
}

void TMacPict::PlayAreas(bool on) {
    // Set before StartTimer, which clears the load effects' counters when nothing is playing.
    FPlay.Playing = on;
    // PrepareAreaSource reads the original scan, so a picture without one lends a copy of itself.
    if (FPictBitmap && !FOrgScan.Bitmap) AttachScanOwned(FOrgScan, CloneBitmap(FPictBitmap.get()));
    const int n = static_cast<int>(FAreas.PlayAreas.size());
    if (n > 1) {
        if (on) {
            FPlay.SourcePrepared = false;  // the picture may have changed since
            FPlay.FrameNo = AreaFirstFrame(PlayParams(), n);
            Scans.PlayForward = !VideoPlayReverse;
            StartTimer();
        } else StopTimer();
    }
    FPlay.LastStep = FPlay.LastIndex = -1;
}

void TMacPict::StartTimer() {
    if (FOver.UseOpenGL) return;
    if (!FPlay.Playing) FPlay.ZoomerFrame = 0, FPlay.FadeLevel = 0;
    // A start during a tick cancels a stop asked for earlier in it; otherwise TimerTick would end
    // the new run.
    FPlay.StopAfterTick = false;
    TMacGraphic::StartTimer();
}

// Leaves Playing alone; callers that end playback clear it themselves. The mask buffers are made
// again by the next masked frame.
void TMacPict::StopTimer() {
    FPlay.MaskBuffer.reset();
    FreeScan(FPlay.FrameMask);
    if (FPlay.InTick) {
        // The timer is calling us: it goes once the tick is over.
        if (Timer()) Timer()->SetEnabled(false);
        FPlay.StopAfterTick = true;
        return;
    }
    TMacGraphic::StopTimer();
}

// An exception in a step stops the timer and goes no further, so it does not come back with each
// tick.
void TMacPict::TimerTick() {
    // A tick that arrives while the last one runs pending messages is dropped.
    if (FPlay.InTick) return;
    FPlay.InTick = true;
    try {
        if (FPlay.Playing) PlaybackStep();
        else if (ZoomerLoad || AlphaLoad) LoadEffectTick();
        else StopTimer();
    } catch (...) {
        StopTimer();
    }
    // Still inside InTick, so a tick or a stop caused by these messages is dropped or put off.
    RunPending();
    FPlay.InTick = false;
    if (FPlay.StopAfterTick) {
        FPlay.StopAfterTick = false;
        // Calls the base directly, as the buffers were freed when the stop was asked for.
        TMacGraphic::StopTimer();
    }
}

void TMacPict::RunPending() {
    // Only the outermost call clears the flag and runs the deferred action; a nested one leaves
    // both to it.
    if (!ProcessPending) return;
    // A close or a load that arrives meanwhile waits, as during a press.
    const bool outer = !FInPressPump;
    FInPressPump = true;
    ProcessPending();
    if (!outer) return;
    FInPressPump = false;
    if (FDeferred) {
        auto run = std::move(FDeferred);
        FDeferred = nullptr;
        run();
    }
}

void TMacPict::PlaybackStep() {
    bool forward = Scans.PlayForward;
    AreaPlaybackStep(PlayParams(), AreaFrameCount(), FPlay.FrameNo, forward);
    Scans.PlayForward = forward;
    ShowFrame(FPlay.FrameNo, false);
    if (OnZoomerExpired) OnZoomerExpired(this, FPlay.FrameNo);
}

// The fade runs first and the zoom after it, if both are on. With a step of 50 the level goes 50,
// 100 up to 250 and then 300, so the sixth tick ends the fade.
void TMacPict::LoadEffectTick() {
    if (AlphaLoad && FPlay.FadeLevel <= 253) {
        // The fade has no second picture, so it changes no pixels.
        FPlay.FadeLevel += AlphaLoadStep;
        // With a zoom to follow, OnEffectOver waits until that is over as well.
        if (FPlay.FadeLevel <= 253 || ZoomerLoad) return;
        StopTimer();
        Redisplay();
        if (OnEffectOver) OnEffectOver(this);
        return;
    }
    if (!ZoomerLoad) return;
    // Frames 0 up to and including AreaFrameCount are shown; the tick after them stops the timer.
    if (FAreas.PlayAreas.size() < 2 || FPlay.ZoomerFrame > AreaFrameCount()) {
        StopTimer();
        if (OnEffectOver) OnEffectOver(this);
        return;
    }
    ShowFrame(FPlay.ZoomerFrame, FPlay.ZoomerFrame == 0);
    ++FPlay.ZoomerFrame;
}

void TMacPict::ShowAreaFrame(int frameNo) { ShowFrame(frameNo, false); }

// zoomerFirst marks the first frame of a load zoom: it forces the fitting, a cleared background
// and a new drawing even if they were done before.
void TMacPict::ShowFrame(int frameNo, bool zoomerFirst) {
    const int n = static_cast<int>(FAreas.PlayAreas.size());
    if (n < 2 || !FViewBitmap) return;
    const double ratio = FAreas.AreaRatio;  // height / width
    TBmpScan view;
    AttachScanGraphic(view, FViewBitmap.get());
    if (zoomerFirst || (!NotAdjustVideoScreen && !Scans.AreaFitted && ratio > 0)) {
        TRect area{FPictArea.Left + FPictMargin.LeftTopX, FPictArea.Top + FPictMargin.LeftTopY,
                   FPictArea.Right - FPictMargin.RightBottomX, FPictArea.Bottom - FPictMargin.RightBottomY};
        // AreaRatio is height over width and the call wants the inverse: 0.75 becomes 1.333.
        if (ratio > 0) FitAspectInRect(area, 1.0 / ratio);
        Scans.AreaRect = area;
        // The background is painted again only if the target moved, as the old picture would
        // otherwise show around the new one.
        if (!(area == FPictDest) || zoomerFirst) {
            FPictDest = area;
            FillScanColor(view, FViewRect, BaseColor);
            DrawPictShadow(view);
        }
        Scans.AreaFitted = true;
        FPlay.LastStep = FPlay.LastIndex = -1;
    } else if (!Scans.AreaFitted) Scans.AreaRect = FPictDest;
    Scans.AttachScreen(FViewBitmap.get());
    SetScanArea(Scans.ScreenScan, FPictDest.Left, FPictDest.Top, FPictDest.Width(), FPictDest.Height());
    Scans.ScreenDest = Scans.AreaRect;
    // Raised before PlayParams is read below, so the geometry sees at least 3.
    VideoFrameNumber = std::max(3, VideoFrameNumber);
    if (!FPlay.SourcePrepared) {
        PrepareAreaSource();
        FPlay.SourcePrepared = true;
        FPlay.LastStep = FPlay.LastIndex = -1;
    }
    if (!FEffectBitmap) return;
    const bool masked = ZoomWithMask && MaskEnabled && FOver.MaskSource;
    Scans.DrawDirect =
        static_cast<uint8_t>(AreaDrawDirect(ZoomDrawDirect, ZoomSmoothResize || masked, frameNo, AreaFrameCount()));
    TAreaFrame frame;
    if (!AreaFrameGeometry(PlayParams(), FAreas.PlayAreas, frameNo, ratio, FPictRect, FEffectBitmap->Width(),
                           FEffectBitmap->Height(), frame))
        return;
    // A frame with the same step and index is already in the view, so the scaling is skipped.
    if (frame.Step != FPlay.LastStep || frame.Index != FPlay.LastIndex || zoomerFirst) {
        if (!DrawAreaFrame(frame)) return;
        FPlay.LastStep = frame.Step;
        FPlay.LastIndex = frame.Index;
    }
    // Qt paints only in a paint event: a frame for the control at once is a
    // repaint of its part.
    if (Scans.DrawDirect == 0) Invalidate();
    else Repaint();
    if (Scans.DrawDirect != 2 && OnCopyBaseBmp) OnCopyBaseBmp(this, true);
}

bool TMacPict::DrawAreaFrame(const TAreaFrame& frame) {
    TRect source = frame.Frame;
    // A frame that cannot be clipped to the source ends playback before the message appears.
    if (!ClipAreaFrame(source, FEffectBitmap->Width(), FEffectBitmap->Height())) {
        PlayAreas(false);
        ShowMessageText(this, -1, "Error in MakeFrame!");
        return false;
    }
    Scans.AttachEffect(FEffectBitmap.get());
    SetScanArea(Scans.EffectScan, source.Left, source.Top, source.Width(), source.Height());
    Scans.FrameSource = source;
    TBmpScan view;
    AttachScanGraphic(view, FViewBitmap.get());
    TBmpScan effect;
    AttachScanGraphic(effect, FEffectBitmap.get());
    const TRect dest = FPictDest;
    // Bilinear scaling is used for enlarging only, judged by the width: 400 to 800 is smoothed if
    // wanted, 800 to 400 takes the nearest pixels.
    const bool enlarging = dest.Width() > source.Width();
    auto scaleInto = [&](TBmpScan& target, const TRect& to) {
        if (ZoomSmoothResize && enlarging) StretchScanRectBilinear(effect, target, source, to);
        else StretchScanRectNearest(effect, target, source, to);
    };
    if (ZoomWithMask && MaskEnabled && FOver.MaskSource) {
        const int w = dest.Width(), h = dest.Height();
        // Buffer and mask are made together, so their sizes agree.
        if (!FPlay.MaskBuffer || FPlay.MaskBuffer->Width() != w || FPlay.MaskBuffer->Height() != h) {
            FPlay.MaskBuffer = NewBitmapOfDepth(w, h, 24);
            ScaleToGrayMask(FOver.MaskSource.get(), FPlay.FrameMask, w, !HighSpeedMask, h);
        }
        if (!FPlay.MaskBuffer) return false;
        TBmpScan buffer;
        AttachScanGraphic(buffer, FPlay.MaskBuffer.get());
        scaleInto(buffer, buffer.Bounds);
        ApplyMaskOverWhite(buffer, FPlay.FrameMask, buffer, !MaskInvert, true, 0, 0, FPlay.FrameMask.Bounds,
                           buffer.Bounds);
        // The buffer has the target's size, so this is a plain copy.
        StretchScanRectNearest(buffer, view, buffer.Bounds, dest);
    } else scaleInto(view, dest);
    Scans.FrameDest = dest;
    return true;
}

void TMacPict::PrepareAreaSource() {
    // The scan refers to the bitmap freed on the next line, so it is detached first.
    DetachScan(Scans.EffectScan);
    FEffectBitmap.reset();
    // The rotated picture takes precedence over the original.
    const TBmpScan& source = FRotScan.Bitmap ? FRotScan : FOrgScan;
    if (!source.Bitmap) return;
    const int sw = source.Bitmap->Width(), sh = source.Bitmap->Height();
    std::unique_ptr<TDibBitmap> copy;
    if (CropEnabled && RectIsNonEmpty(SelRect)) {
        // The selection may be measured on a picture of another size: with a reference width of
        // 400 and a source width of 1600, x = 100 becomes 400.
        const TRect sel = SelRefWidth > 0 && SelRefHeight > 0
            ? MapRect(SelRect, Rect(0, 0, SelRefWidth, SelRefHeight), Rect(0, 0, sw, sh))
            : SelRect;
        copy = CopyBitmapRectToNew(source.Bitmap, sel);
    }
    // No selection or a failed cut falls back to the whole picture.
    if (!copy) copy = CloneBitmap(source.Bitmap);
    if (!copy) return;
    const int vw = FViewRect.Width(), vh = FViewRect.Height();
    if (copy->Width() < vw || copy->Height() < vh) {
        // Enlarged to cover the view.
        const double k = std::max(double(vh) / copy->Height(), double(vw) / copy->Width());
        if (auto large = ResizeBitmapBilinear(copy.get(), static_cast<int>(std::ceil(copy->Width() * k)),
                                              static_cast<int>(std::ceil(copy->Height() * k))))
            copy = std::move(large);
    }
    FEffectBitmap = std::move(copy);
    Scans.AttachEffect(FEffectBitmap.get());
}
