/*
 * Composes backdrop, picture, shadow, frame and overlays off screen into FViewBitmap, which
 * PaintAt then copies to the canvas. Layout comes first: UpdateLayout and its helpers set
 * FViewRect, FPictArea and FPictDest, and ComposeView draws with them, so a change of geometry
 * needs both, in that order, and then Invalidate. The current mouse tool, FTool, can take over the
 * placement, choose the part of the picture shown and draw on top. While FOver.PanelMode is set,
 * ComposeView leaves the view as it is.
 */
#include "pictureview/qt/MacPict.h"
#include "pictureview/qt/MacPictToolHost.h"

#include <algorithm>

#include "base/core/Geometry.h"
#include "controls/core/ShadowPainters.h"
#include "controls/qt/FormControls.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "imaging/core/SkinSlice.h"
#include "imaging/core/Picture.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Forms.h"

namespace {
// The picture's drop shadow.
constexpr int kShadowDepth = 11, kShadowLighten = 10;

// The view's part r 1:1 into the window of a shared view, as far as both reach.
void CopyIntoWindow(TDibBitmap& view, const TRect& r, TDibBitmap& shared, const TRect& window) {
    // The copy starts at both top left corners and is cut to the smaller size: a 300 x 200 part in
    // a 250 x 220 window copies 250 x 200.
    const int w = std::min(r.Width(), window.Width()), h = std::min(r.Height(), window.Height());
    if (w <= 0 || h <= 0) return;
    TBmpScan from, to;
    AttachScanGraphic(from, &view);
    AttachScanGraphic(to, &shared);
    StretchScanRectNearest(from, to, RectFromSize(r.Left, r.Top, w, h), RectFromSize(window.Left, window.Top, w, h));
}
}  // namespace

TMacPict::TMacPict(TComponent* owner) : TMacEffect(owner) {
    // The host has to exist before the tool, which is made with a reference to it.
    FToolHost = std::make_unique<TToolHost>(*this);
    FTool = MakeMouseTool(FMouseMode, *FToolHost);
    SetPictureAlign(TAlignPicture{mgpScale});
    ProcessPending = [] {
        if (Application) Application->ProcessMessages();
    };
    UpdateLayout();
}

TMacPict::~TMacPict() { ClearPicture(true); }

void TMacPict::SetPictMargin(const TFlameSpace& m) {
    FPictMargin = m;
    ResizeHandling();
}

void TMacPict::SetMouseMode(int v) {
    // The lines exist only in mmLines; a change to another mode frees them.
    if (v == mmLines) FLines.InitLines(1, 5, 1);
    else FLines.FreeLines();
    if (v == mmAreas) {
        // Entering mmAreas starts with an empty list, unless FInfo carries EditText, in which case
        // the present areas are kept.
        if (!FInfo || FInfo->EditText.empty()) FAreas = TAreaList{};
    }
    TMacEffect::SetMouseMode(v);
    SwitchTool();
}

void TMacPict::ClearPicture(bool freePict) {
    // While FInPressPump is set nothing is freed; the call is stored in FDeferred with its
    // argument, and a second call replaces the first.
    if (FInPressPump) {
        FDeferred = [this, freePict] { ClearPicture(freePict); };
        return;
    }
    FreeModeBuffers();
    FLines.ClearLines();
    // With freePict false the display copy stays while the scans, areas and selection state are
    // still reset.
    if (freePict) FPictBitmap.reset();
    FreeScan(FOrgScan);
    FreeScan(FUndoScan);
    FreeScan(FRotScan);
    // Detached before FEffectBitmap is freed, since the scan does not own its bitmap and would be
    // left pointing at freed memory.
    DetachScan(Scans.EffectScan);
    FEffectBitmap.reset();
    FLastEffect = 0;
    FAreas = TAreaList{};
    FInfo = nullptr;
    FTool->Cancel();
    HasSelection = false;
    Cropped = false;
}

void TMacPict::AssignPicture(const TPicture* picture) {
    TMacEffect::AssignPicture(picture);
    UpdateLayout();
    RecomposeView();
}

void TMacPict::ShareViewBitmap(TDibBitmap* bitmap, const TRect& rect, int tag) {
    TMacEffect::ShareViewBitmap(bitmap, rect, tag);
    if (!bitmap) return;
    // Children get this control's offset within the shared view: a window at (50, 40) and a
    // control at (10, 15) give (40, 25).
    ShareBackgroundWithChildren(this, &FSharedView, Point(FViewWindow.Left - Left(), FViewWindow.Top - Top()));
    ComposeView();
    Invalidate();
}

void TMacPict::RefreshPicture() {
    if (!FOrgScan.Bitmap || !FInfo) return;
    // Only the bit of value 8 counts: flags 12 turn cropping on, flags 4 turn it off.
    CropEnabled = (FInfo->EditFlags & 8) != 0;
    Cropped = false;
    ShowStage(true, false);
    UpdateLayout();
    ComposeView();
    Invalidate();
}

void TMacPict::RecomposeView() {
    if (FOver.PanelMode) return;
    ComposeView();
    Invalidate();
}

void TMacPict::ResizeHandling() {
    // Skips layout, composing and OnResize alike, and does not queue them for later.
    if (ProtectRedraw) return;
    UpdateLayout();
    ComposeView();
    TMacGraphic::ResizeHandling();
}

void TMacPict::RenderView() {
    ComposeView();
    // Raised after composing, so the handler finds the new view; not raised when the picture or
    // the view is lacking.
    if (FPictBitmap && FViewBitmap && OnCopyBaseBmp) OnCopyBaseBmp(this, true);
}

void TMacPict::SetPictShadowOn(bool on) {
    if (on == FPictShadowOn) return;
    FPictShadowOn = on;
    RebuildAndRecompose();
}

void TMacPict::SetImposeDate(bool v) {
    if (v == FImposeDate) return;
    FImposeDate = v;
    RebuildAndRecompose();
}

void TMacPict::SetInnerShadowOn(bool v) {
    if (v == FInnerShadowOn) return;
    FInnerShadowOn = v;
    RebuildAndRecompose();
}

void TMacPict::SetInnerShadowColor(TColor v) {
    if (v == FInnerShadowColor) return;
    FInnerShadowColor = v;
    RebuildAndRecompose();
}

void TMacPict::RebuildAndRecompose() {
    RebuildPicture();
    // RebuildPicture may have returned early without FOrgScan or FInfo; a display copy that exists
    // is composed again all the same.
    if (FPictBitmap) RecomposeView();
}

void TMacPict::RebuildPicture() {
    if (!FOrgScan.Bitmap || !FInfo) return;
    TMacEffect::RebuildPicture();
    UpdateLayout();
}

void TMacPict::SetNoConnectLine(bool on) {
    FNoConnectLine = on;
    ComposeView();
    Invalidate();
}

void TMacPict::SetBuiltInPathStr(const std::string& text) {
    FBuiltInPathStr = text;
    // Text with fewer than two "|" is stored but not read, so FAreas stays unchanged: "a|b" is
    // ignored, "a|b|c" is read.
    if (text.empty() || std::count(text.begin(), text.end(), '|') < 2) return;
    ReadAreaText(text, FAreas);
}

bool TMacPict::SaveShownPicture(const std::string& fileName) {
    return FPictBitmap && SaveBitmapByExt(FPictBitmap.get(), fileName, 80, false, clBlack);
}

void TMacPict::Redisplay() {
    UpdateLayout();
    ComposeView();
    Invalidate();
}

// The effect source has the size of the picture's place in the view.
TPoint TMacPict::EffectSize() const { return Point(FPictDest.Width(), FPictDest.Height()); }

// Fills the whole of scan.Bounds, so a scan whose proportions differ from FPictRect distorts the
// picture. Equal sizes are copied 1:1.
void TMacPict::DrawPictInto(TBmpScan& scan) {
    TBmpScan pict;
    AttachScanGraphic(pict, FPictBitmap.get());
    if (FPictRect.Width() == scan.Width && FPictRect.Height() == scan.Height)
        StretchScanRectNearest(pict, scan, FPictRect, scan.Bounds);
    else StretchScanRectBilinear(pict, scan, FPictRect, scan.Bounds);
}

void TMacPict::SetViewSize(int w, int h) {
    // Here w and h count from the parent's origin, so the control's position comes off too: w 800,
    // Left 100 and FromBotX 20 give 680. The result lasts until the next UpdateLayout, which
    // starts from the control's own size.
    FViewRect = Rect(0, 0, std::max(0, w - Left() - FromBotX), std::max(0, h - Top() - FromBotY));
    UpdateViewArea();
}

void TMacPict::ResizeView(int w, int h) {
    SetViewSize(w, h);
    // There is no Invalidate here, so the screen follows only at the next paint.
    ComposeView();
}

void TMacPict::UpdateLayout() {
    FViewRect = Rect(0, 0, std::max(0, Width() - FromBotX), std::max(0, Height() - FromBotY));
    UpdateViewArea();
}

void TMacPict::UpdateViewArea() {
    const TRect& m = FBackdropMargins;
    // The maxima keep the area from turning inside out: a view 100 wide with margins of 60 on both
    // sides gives Left 60 and Right 60, not Right 40.
    FPictArea = Rect(FViewRect.Left + m.Left, FViewRect.Top + m.Top,
                     std::max(FViewRect.Left + m.Left, FViewRect.Right - m.Right),
                     std::max(FViewRect.Top + m.Top, FViewRect.Bottom - m.Bottom));
    if (FOver.FlameOnlyMode != 0 || (FPictBitmap && PaperState())) {
        LayoutOnPaperState();
        return;
    }
    if (!FPictBitmap) {
        // An empty rectangle makes the drawing steps skip the picture and its shadow.
        FPictDest = Rect(FViewRect.Left, FViewRect.Top, FViewRect.Left, FViewRect.Top);
        return;
    }
    LayoutPicture(FPictRect.Width(), FPictRect.Height());
}

void TMacPict::LayoutPicture(int w, int h) {
    // The paper layout comes first, then the tool; PlacePicture returning true means the tool has
    // set FPictDest itself. Otherwise the picture is laid out within the margins.
    if (w < 1 || h < 1 || FOver.FlameOnlyMode != 0 || PaperState()) LayoutOnPaperState();
    else if (!FTool->PlacePicture(w, h, FPictArea, FPictMargin, FPictDest))
        FPictDest = LayoutPictureIn(w, h, FPictArea, FPictMargin);
}

void TMacPict::SetBackdrop(TBmpScan* scan, int left, int top, int right, int bottom) {
    FBackdropMargins = Rect(left, top, right, bottom);
    // Only the pointer is kept, so the caller's scan must live as long as it is set here. The
    // margins inset FPictArea even when there is no scan.
    FBackdropScan = scan && scan->Bitmap ? scan : nullptr;
    UpdateLayout();
}

void TMacPict::SetBackdropRect(TBmpScan* scan, const TRect& margins) {
    SetBackdrop(scan, margins.Left, margins.Top, margins.Right, margins.Bottom);
}

void TMacPict::ComposeView() {
    if (FOver.PanelMode) return;
    if (FViewRect.Width() <= 0 || FViewRect.Height() <= 0) {
        // Without a view bitmap PaintAt falls back to the inherited painting.
        FViewBitmap.reset();
        return;
    }
    // The bitmap is kept while the size is unchanged, so each compose draws over the former
    // contents.
    if (!FViewBitmap || FViewBitmap->Width() != FViewRect.Width() || FViewBitmap->Height() != FViewRect.Height())
        FViewBitmap = NewBitmapOfDepth(FViewRect.Width(), FViewRect.Height(), 24);
    if (!FViewBitmap) return;
    TBmpScan view;
    AttachScanGraphic(view, FViewBitmap.get());
    ComposeLayers(view, 0);
    if (FSharedView) CopyIntoWindow(*FViewBitmap, FViewRect, *FSharedView, FViewWindow);
    // Attached again each time because the bitmap may have been replaced. The area is set to the
    // picture's place, so CopyScreenArea yields the picture without its surroundings.
    Scans.AttachScreen(FViewBitmap.get());
    SetScanArea(Scans.ScreenScan, FPictDest.Left, FPictDest.Top, FPictDest.Width(), FPictDest.Height());
}

// Part 0 draws everything, part 2 only the surroundings with shadow and frame, part 3 only the
// picture area. The order matters, as later layers cover earlier ones.
void TMacPict::ComposeLayers(TBmpScan& view, int part) {
    if (!view.Bitmap) return;
    const bool all = part == 0;
    if (all || part == 2) {
        if (FBackdropScan && FBackdropScan->Bitmap) {
            DrawScanNineSlice(*FBackdropScan, view, FViewRect, !BaseColorEnabled, FBackdropMargins);
            if (BaseColorEnabled) FillScanColor(view, FPictArea, BaseColor);
        } else FillScanColor(view, view.Bounds, BaseColor);
        Scans.AreaFitted = false;
        if (PaperState()) DrawPaperGuides(view);
    }
    if ((all || part == 3) && FOver.FlameOnlyMode == 0) DrawPictArea(view);
    if (all || part == 2) {
        if (FPictBitmap && RectIsNonEmpty(FPictDest)) DrawPictShadow(view);
        // The soft frame just inside the picture area; a view showing what prints has none.
        if (!PaperState() && !PrintSkined())
            if (TMacFrameShadow* frame = TShadowToolkit::Frame()) frame->Draw(&view, FPictArea, 0, clBlack);
    }
    if (all) DrawViewOverlays(view);
}

void TMacPict::DrawPictArea(TBmpScan& view) {
    if (!view.Bitmap || view.Width == 0 || FOver.PanelMode || !FPictBitmap || !RectIsNonEmpty(FPictDest)) return;
    TBmpScan pict;
    AttachScanGraphic(pict, SkinnedPicture());
    // In the paper state the picture is not drawn here, but the overlays and OnBmpDrawn still have
    // their turn.
    if (!PaperState()) {
        const TRect source = FTool->SourcePart(FPictRect);
        // The tool may show just a part of the picture. A part as large as its place is copied
        // 1:1; otherwise EnableSmoothResize chooses the filter.
        if (source.Width() == FPictDest.Width() && source.Height() == FPictDest.Height())
            StretchScanRectNearest(pict, view, source, FPictDest);
        else if (EnableSmoothResize) StretchScanRectBilinear(pict, view, source, FPictDest);
        else StretchScanRectNearest(pict, view, source, FPictDest);
    }
    DrawOverlays(view);
    if (FPaper.MinWindowMode == 0) {
        // The handler gets a scan of its own over the same bitmap, so its drawing lands in the
        // view while the work area of view stays as it was.
        TBmpScan drawn;
        AttachScanGraphic(drawn, view.Bitmap);
        SetScanArea(drawn, FPictDest.Left, FPictDest.Top, FPictDest.Width(), FPictDest.Height());
        if (OnBmpDrawn) OnBmpDrawn(this, drawn);
    }
    // View pixels for each picture pixel: a picture 1000 wide shown 250 wide gives 0.25.
    if (FPictRect.Width() > 0) FViewScale = double(FPictDest.Width()) / FPictRect.Width();
}

void TMacPict::RepaintView() {
    if (FOver.PanelMode) return;
    RenderView();
    Invalidate();
}

void TMacPict::DrawPictShadow(TBmpScan& view) {
    if (!FPictShadowOn || !FInfo || FOver.FlameOnlyMode == 3 || FOver.FlameOnlyMode == 4) return;
    TMacRectShadow shadow(kShadowDepth, kShadowLighten);
    shadow.SetTarget(&view);
    // Clipped to FPictArea, so the shadow does not spread over the backdrop's margins.
    shadow.DrawClipped(FPictDest, FPictArea, 0);
}

void TMacPict::DrawOverlays(TBmpScan& view) {
    if (FPlay.Playing) return;
    FTool->DrawOverlay(view);
}

void TMacPict::PaintAt(TCanvas& canvas, int dx, int dy) {
    // Nothing is composed during painting; a change of state shows only after ComposeView has run.
    if (!FViewBitmap || !FPictBitmap) {
        TMacGraphic::PaintAt(canvas, dx, dy);
        return;
    }
    TDibImage img(*PaintedView());
    canvas.DrawImage(ShiftedRect(FViewRect, dx, dy), img.Image(), FViewRect);
    // Goes onto the canvas and not into the view bitmap, so it leaves no trace in the composed
    // view.
    FTool->PaintOver(canvas, dx, dy);
}

void TMacPict::SetZoomMode(bool on, bool atMouse, double ratio) {
    if (!FPictBitmap) return;
    PauseBlinking(true);
    // A call with on set while mmZoom is already active takes the other branch and goes back to
    // mmPlain.
    if (FMouseMode != mmZoom && on) {
        FMouseMode = mmZoom;
        SwitchTool();
        FZoom.MagRatio = std::min(MaxMagRatio, ratio);
        if (atMouse) {
            // Turns the mouse position in the view into a picture position: with an 800 x 400
            // picture shown at 200 x 100 from the origin, (50, 25) becomes (200, 100).
            TPoint p = MapPoint(FLastMouse, FPictDest, FPictRect);
            FZoom.ZoomCenter = p;
        } else FZoom.ZoomCenter = Point(FPictRect.Width() / 2, FPictRect.Height() / 2);
    } else {
        SetCursor(crDefault);
        FMouseMode = mmPlain;
        SwitchTool();
    }
    // Must follow SwitchTool, because the layout asks the new tool to place the picture.
    UpdateLayout();
    ComposeView();
    Invalidate();
    PauseBlinking(false);
}

void TMacPict::SetSelectionRatio(double ratio) {
    // If the ratio cannot be applied, SelRatio and the view stay as they were.
    if (ApplySelectionRatio(SelRect, ratio)) {
        SelRatio = ratio;
        RecomposeView();
    }
}
