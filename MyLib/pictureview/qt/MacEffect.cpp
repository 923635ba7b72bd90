/*
 * Turns a loaded picture into what the control paints. FOrgScan holds the loaded picture,
 * FPictBitmap a cut, turned or decorated copy, and the view bitmap what PaintAt copies to the
 * canvas. A change to FPictBitmap shows only after RenderView has drawn it into the view and
 * Invalidate has asked for a paint. Blend and resize effects write from a separate effect source
 * straight into the view, and FLastEffect tells whether that source must be drawn again.
 */
#include "pictureview/qt/MacEffect.h"

#include "base/core/Geometry.h"
#include "base/core/Numbers.h"
#include "base/core/Orientation.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Forms.h"
#include "controls/core/ShadowPainters.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictureview/core/AdjustText.h"
#include "pictureview/core/DateStamp.h"
#include "pictureview/core/FreeRotation.h"
#include "pictureview/core/PictureEffect.h"

namespace {
constexpr uint8_t kLastSmoothResize = 17, kLastBlend = 18;

std::unique_ptr<TDibBitmap> CopyWhole(const TDibBitmap* b) {
    if (!b) return nullptr;
    return CopyBitmapRectToNew(b, Rect(0, 0, b->Width(), b->Height()));
}

std::unique_ptr<TDibBitmap> CopyOfScan(const TBmpScan& s) { return CopyWhole(s.Bitmap); }

void ReplaceByCopy(TBmpScan& target, const TBmpScan& source) {
    auto copy = CopyOfScan(source);
    FreeScan(target);
    if (copy) AttachScanOwned(target, std::move(copy));
}

// Effects that change the shown picture itself; the view is drawn anew after them.
bool WorksOnPicture(TPictureEffect e) {
    return e == Eft_Invert || e == Eft_GrayScale || e == Eft_Emboss || e == Eft_Trace;
}
}  // namespace

TMacEffect::TMacEffect(TComponent* owner) : TMacGraphic(owner) {}

// The effect and blend scans borrow bitmaps held by FEffectBitmap and FBlendBitmap, so they are
// only detached; the other three own theirs and are freed.
TMacEffect::~TMacEffect() {
    DetachScan(Scans.EffectScan);
    DetachScan(Scans.BlendScan);
    FreeScan(FOrgScan);
    FreeScan(FUndoScan);
    FreeScan(FRotScan);
}

// Scales the selection from its reference size to the source's pixels: 100 to 300 in a reference
// 400 wide becomes 400 to 1200 in a source 1600 wide.
std::unique_ptr<TDibBitmap> TMacEffect::CropInto(bool fromRotated) {
    const TBmpScan& source = fromRotated && FRotScan.Bitmap ? FRotScan : FOrgScan;
    if (!source.Bitmap || !CropEnabled || !RectIsNonEmpty(SelRect) || SelRefWidth <= 0 || SelRefHeight <= 0)
        return nullptr;
    const TRect all = Rect(0, 0, source.Bitmap->Width(), source.Bitmap->Height());
    const TRect r = MapRect(SelRect, Rect(0, 0, SelRefWidth, SelRefHeight), all);
    TRect c;
    // The scaled selection is clipped to the picture. One that covers all of it counts as no crop,
    // and ShowStage then copies the whole source.
    if (!IntersectRects(r, all, c) || !RectIsNonEmpty(c) || c == all) return nullptr;
    std::unique_ptr<TDibBitmap> cut = CopyBitmapRectToNew(source.Bitmap, c);
    Cropped = cut != nullptr;
    return cut;
}

// Without an FRotScan the turned picture falls back to FOrgScan. The result is a copy, so
// decorations and effects drawn on it later leave the source scans untouched. Callers render it
// themselves.
void TMacEffect::ShowStage(bool fromRotated, bool noCrop) {
    FPictBitmap.reset();
    const TBmpScan& source = fromRotated && FRotScan.Bitmap ? FRotScan : FOrgScan;
    Cropped = false;
    if (!source.Bitmap) return;
    TRect all = Rect(0, 0, source.Bitmap->Width(), source.Bitmap->Height());
    if (!noCrop) FPictBitmap = CropInto(fromRotated);
    if (!FPictBitmap) FPictBitmap = CopyBitmapRectToNew(source.Bitmap, all);
    if (FPictBitmap) FPictRect = Rect(0, 0, FPictBitmap->Width(), FPictBitmap->Height());
}

void TMacEffect::QuarterTurn(int code) {
    if (code == 1 || !FOrgScan.Bitmap) return;
    auto turned = OrientBitmap(FOrgScan.Bitmap, code);
    if (!turned) return;
    AttachScanOwned(FOrgScan, std::move(turned));
    // The undo copy turns along, because RebuildPicture writes it back over FOrgScan and would
    // otherwise bring back the old orientation. If it can't be turned, it is dropped for the same
    // reason.
    if (FUndoScan.Bitmap) {
        if (auto undo = OrientBitmap(FUndoScan.Bitmap, code)) AttachScanOwned(FUndoScan, std::move(undo));
        else FreeScan(FUndoScan);
    }
    // The record's angle becomes 0, so a turned copy by the old angle is stale.
    FreeScan(FRotScan);
    ShowStage(true, false);
    DecoratePicture();
    if (FPictBitmap && FInfo) {
        FInfo->Rotation = static_cast<uint8_t>(ComposeOrientation(FInfo->Rotation, code));
        FInfo->RotAngle = 0;
        TDibBitmap* b = FPictBitmap.get();
        if (OnModified) OnModified(this, FInfo, b);
        FInfo->Edited = 1;
    }
    if (FPictBitmap && FOrgScan.Bitmap) Redisplay();
}

std::unique_ptr<TDibBitmap> TMacEffect::RotatedOrg(double degrees) {
    if (!FOrgScan.Bitmap) return nullptr;
    if (!FInnerShadowOn && !FImposeDate) return RotateIntoBoundingBox(FOrgScan, degrees);
    // The decorations are drawn into FOrgScan itself so that they turn with the picture; this copy
    // puts the plain pixels back afterwards.
    auto kept = CopyOfScan(FOrgScan);
    ImposeDecorations(FOrgScan);
    auto rotated = RotateIntoBoundingBox(FOrgScan, degrees);
    if (kept) AttachScanOwned(FOrgScan, std::move(kept));
    return rotated;
}

void TMacEffect::DecoratePicture() {
    if (!FPictBitmap) return;
    TBmpScan pict;
    AttachScanGraphic(pict, FPictBitmap.get());
    ImposeDecorations(pict);
}

void TMacEffect::ImposeDecorations(TBmpScan& scan) {
    if (!scan.Bitmap) return;
    const TRect b = scan.Bounds;
    const int w = b.Width(), h = b.Height();
    if (FImposeDate && DateStampFits(w, h) && !DateText.empty()) {
        QImage img = TDibImage::Writable(*scan.Bitmap);
        if (!img.isNull()) {
            TCanvas canvas(&img);
            const int size = DateStampFontSize(std::min(w, h));
            canvas.Font().SetSize(size);
            canvas.Brush().SetStyle(bsClear);
            TRect m;
            CalcTextRect(canvas, DateText, m);
            // The stamp sits in the lower right corner, a third of the font size from the edges:
            // at size 18, a text of 100 x 20 in an 800 x 600 picture starts at (694, 574).
            const int pad = size / 3;
            TRect r = Rect(b.Right - m.Width() - pad, b.Bottom - m.Height() - pad, b.Right, b.Bottom);
            DrawShadowText(canvas, r, DateText, true, true, 0, ShadowColor, &canvas.Font());
            canvas.Release();
        }
    }
    if (FInnerShadowOn && InnerShadowFits(w, h)) {
        if (TMacFrameShadow* frame = TShadowToolkit::Frame()) frame->Draw(&scan, b, 0, FInnerShadowColor);
    }
}

// The angle is absolute: each call starts from FOrgScan, so turns don't add up. A turned picture
// carries its decorations from RotatedOrg, while angle 0 draws them here. The crop is not applied.
void TMacEffect::RotateBy(double angle) {
    FreeScan(FRotScan);
    FPictBitmap.reset();
    if (angle != 0) {
        FPictBitmap = RotatedOrg(angle);
        if (auto copy = CopyWhole(FPictBitmap.get())) AttachScanOwned(FRotScan, std::move(copy));
    } else {
        FPictBitmap = CopyOfScan(FOrgScan);
        DecoratePicture();
    }
    Cropped = false;
    if (FPictBitmap) FPictRect = Rect(0, 0, FPictBitmap->Width(), FPictBitmap->Height());
    // 12.5 degrees is stored as 125000, which RebuildPicture divides by 10000 again.
    if (FInfo) FInfo->RotAngle = static_cast<int32_t>(Round(angle * 10000));
    // The effect source still shows the picture before the turn. Its scan lets go first, since it
    // borrows the bitmap freed next.
    DetachScan(Scans.EffectScan);
    FEffectBitmap.reset();
    FLastEffect = 0;
    Redisplay();
}

// Quarter turns and a tone stay, since both were made in FOrgScan itself; only the crop and the
// free angle go.
bool TMacEffect::ResetPicture() {
    if (!FInfo) return false;
    ShowStage(false, true);
    FInfo->RotAngle = 0;
    FInfo->Edited = 1;
    Redisplay();
    return true;
}

// An existing undo copy is written back over FOrgScan, which takes back a tone. Without one, a
// record's FOrgScan is saved as the undo copy for later calls.
void TMacEffect::RebuildPicture() {
    if (FUndoScan.Bitmap) ReplaceByCopy(FOrgScan, FUndoScan);
    else if (FInfo) ReplaceByCopy(FUndoScan, FOrgScan);
    FreeScan(FRotScan);
    if (FInfo && FInfo->RotAngle != 0 && FOrgScan.Bitmap) {
        if (auto rotated = RotatedOrg(FInfo->RotAngle / 10000.0)) AttachScanOwned(FRotScan, std::move(rotated));
    }
    ShowStage(true, false);
    // With an angle, RotatedOrg has drawn the decorations already; a second pass would add
    // another, upright stamp.
    if (!FInfo || FInfo->RotAngle == 0) DecoratePicture();
}

void TMacEffect::ApplyTone() {
    if (!FOrgScan.Bitmap || !FInfo || FInfo->ToneText.empty()) return;
    // ApplyAdjustText works in place, so without this copy RebuildPicture could not get back the
    // pixels before the tone.
    ReplaceByCopy(FUndoScan, FOrgScan);
    ApplyAdjustText(FOrgScan, FInfo->ToneText, static_cast<int16_t>(FOrgScan.Bitmap->Width()));
}

// With Esm_Value at 1280 x 1024 and a control of 800 x 600, the bitmap is 1280 x 1024 and the
// shown area 800 x 600 from its corner, so the control can grow without a new bitmap. A shared
// view is left alone, though the effect source still counts as stale.
void TMacEffect::PrepareViewBitmap() {
    FLastEffect = 0;
    if (FSharedView) return;
    int w = Width(), h = Height();
    if (CtrlMaxSize == Esm_Screen && Screen) w = Screen->Width(), h = Screen->Height();
    else if (CtrlMaxSize == Esm_Value) w = CtrlMaxWidth, h = CtrlMaxHeight;
    if (w <= 0 || h <= 0) return;
    if (!FViewBitmap || FViewBitmap->Width() != w || FViewBitmap->Height() != h) {
        DetachScan(Scans.ScreenScan);
        FViewBitmap = NewBitmapOfDepth(w, h, 24);
        if (!FViewBitmap) return;
    }
    Scans.AttachScreen(FViewBitmap.get());
    SetScanArea(Scans.ScreenScan, 0, 0, std::min(Width(), w), std::min(Height(), h));
}

void TMacEffect::AssignPicture(const TPicture* picture) {
    std::unique_ptr<TDibBitmap> b;
    try {
        b = PictureToBitmap24(picture);
    } catch (...) {}
    AssignGraphic(b.get());
    if (FPictBitmap) {
        TBmpScan scan;
        AttachScanGraphic(scan, FPictBitmap.get());
        ImposeDecorations(scan);
    }
    PrepareViewBitmap();
    RenderView();
    Invalidate();
}

void TMacEffect::ShareViewBitmap(TDibBitmap* bitmap, const TRect& rect, int tag) {
    FShareTag = tag;
    if (!bitmap) return;
    DetachScan(Scans.ScreenScan);
    FViewBitmap.reset();
    FSharedView = bitmap;
    Scans.AttachScreen(bitmap);
    // Cleared so that SetViewWindow doesn't take an equal rectangle from an earlier view for no
    // change and leave the new scan's area unset.
    FViewWindow = TRect{};
    SetViewWindow(rect);
}

// In a view of 800 x 600, a window from (700, 500) to (900, 700) is cut to 100 x 100. Nothing is
// drawn here: the caller has to render and repaint.
void TMacEffect::SetViewWindow(const TRect& rect) {
    if (!FSharedView) return;
    TRect c;
    if (!IntersectRects(rect, Rect(0, 0, FSharedView->Width(), FSharedView->Height()), c) || !RectIsNonEmpty(c) ||
        c == FViewWindow)
        return;
    FViewWindow = c;
    SetScanArea(Scans.ScreenScan, c.Left, c.Top, c.Width(), c.Height());
}

void TMacEffect::ResizeHandling() {
    PrepareViewBitmap();
    RenderView();
    TMacGraphic::ResizeHandling();
}

void TMacEffect::RenderView() {
    if (!FPictBitmap) return;
    if (!ViewBitmap()) PrepareViewBitmap();
    TDibBitmap* view = ViewBitmap();
    const TBmpScan& area = Scans.ScreenScan;
    if (!view || area.Width <= 0 || area.Height <= 0) return;
    TBmpScan pict, target;
    AttachScanGraphic(pict, FPictBitmap.get());
    AttachScanGraphic(target, view);
    // In view coordinates, as both scans span whole bitmaps. For an area of 800 x 600 at (10, 20)
    // and a picture of 400 x 300, scaling fills (10, 20) to (810, 620), whatever the proportions;
    // otherwise the picture covers (10, 20) to (410, 320).
    const TRect dest = RectFromSize(area.X, area.Y, area.Width, area.Height);
    if (PictureAlign().Contains(mgpScale) || PictureAlign().Contains(mgpScaleNoLarge))
        StretchScanRectNearest(pict, target, FPictRect, dest);
    else
        StretchScanRectNearest(pict, target, FPictRect,
                               RectFromSize(dest.Left, dest.Top, FPictRect.Width(), FPictRect.Height()));
}

// Copies the shown area 1:1, so an effect written into the view stays visible until the next
// RenderView. Without a picture or a view the base class paints.
void TMacEffect::PaintAt(TCanvas& canvas, int dx, int dy) {
    EnsurePictBitmap();
    TDibBitmap* view = ViewBitmap();
    const TBmpScan& area = Scans.ScreenScan;
    if (!FPictBitmap || !view || area.Width <= 0 || area.Height <= 0) {
        TMacGraphic::PaintAt(canvas, dx, dy);
        return;
    }
    TDibImage img(*view);
    canvas.DrawImage(RectFromSize(dx, dy, area.Width, area.Height), img.Image(),
                     RectFromSize(area.X, area.Y, area.Width, area.Height));
}

TPoint TMacEffect::EffectSize() const { return Point(Scans.ScreenScan.Width, Scans.ScreenScan.Height); }

void TMacEffect::DrawPictInto(TBmpScan& scan) {
    TBmpScan pict;
    AttachScanGraphic(pict, FPictBitmap.get());
    StretchScanRectNearest(pict, scan, FPictRect, scan.Bounds);
}

void TMacEffect::PrepareEffectBitmap() {
    const TPoint size = EffectSize();
    const int w = size.X, h = size.Y;
    if (!FPictBitmap || w <= 0 || h <= 0) return;
    if (!FEffectBitmap || FEffectBitmap->Width() != w || FEffectBitmap->Height() != h) {
        DetachScan(Scans.EffectScan);
        FEffectBitmap = NewBitmapOfDepth(w, h, 24);
        if (!FEffectBitmap) return;
    }
    Scans.AttachEffect(FEffectBitmap.get());
    DrawPictInto(Scans.EffectScan);
    Scans.EffectReady = false;
}

void TMacEffect::Redisplay() {
    RenderView();
    Invalidate();
}

// Nil leaves the current blend picture in place, but a later failure has already dropped it. While
// the view has no area, the control's size is used.
bool TMacEffect::AssignBlendGraphic(const TDibBitmap* graphic) {
    if (!graphic) return false;
    int w = Scans.ScreenScan.Width, h = Scans.ScreenScan.Height;
    if (w <= 0 || h <= 0) w = Width(), h = Height();
    DetachScan(Scans.BlendScan);
    FBlendBitmap.reset();
    if (w <= 0 || h <= 0) return false;
    auto flat = TryGraphicToBitmap24(graphic);
    if (flat && flat->Width() == w && flat->Height() == h) FBlendBitmap = std::move(flat);
    else if (auto b = flat ? NewBitmapOfDepth(w, h, 24) : nullptr) {
        TBmpScan source, target;
        AttachScanGraphic(source, flat.get());
        AttachScanGraphic(target, b.get());
        StretchScanRectBilinear(source, target, source.Bounds, target.Bounds);
        FBlendBitmap = std::move(b);
    }
    if (!FBlendBitmap) return false;
    Scans.AttachBlend(FBlendBitmap.get());
    // Makes the next BlendStep draw its source anew.
    FLastEffect = 0;
    return true;
}

bool TMacEffect::LoadBlendPicture(const std::string& fileName, TLoadPictSize mode, bool keep) {
    FBlendSource.reset();
    int w = 0, h = 0;
    FBlendSource = LoadFittedFile(fileName, mode, w, h);
    if (!FBlendSource) return false;
    FBlendFileName = fileName;
    const bool done = AssignBlendGraphic(FBlendSource.get());
    if (!keep) FBlendSource.reset();
    return done;
}

// Each level mixes the two untouched sources again, so levels can go up and down without piling
// up. The effect source is drawn only on the first step of a run.
void TMacEffect::BlendStep(int level) {
    if (!Scans.BlendScan.Bitmap) return;
    if (FLastEffect != kLastBlend || !Scans.EffectScan.Bitmap) PrepareEffectBitmap();
    FLastEffect = kLastBlend;
    // Into the shown area of the view.
    TRect rect = ShiftedRect(Scans.BlendScan.Bounds, Scans.ScreenScan.X, Scans.ScreenScan.Y);
    if (ClipRectToScans(Scans.EffectScan, Scans.BlendScan, Scans.ScreenScan, rect))
        BlendScansToRect(Scans.EffectScan, Scans.BlendScan, Scans.ScreenScan, rect, level);
}

void TMacEffect::SetPictureEffect(TPictureEffect v) {
    FPictureEffect = v;
    ApplyEffect();
}

void TMacEffect::SetPictureEffectAmount(int v) {
    if (v == FPictureEffectAmount) return;
    FPictureEffectAmount = v;
    ApplyEffect();
}

void TMacEffect::ApplyEffect() {
    if (!FPictBitmap) return;
    TBmpScan pict;
    AttachScanGraphic(pict, FPictBitmap.get());
    const TPictureEffect e = FPictureEffect;
    if (e == Eft_AlphaBlend) {
        BlendStep(FPictureEffectAmount);
    } else if (e == Eft_SmoothResize) {
        if (FLastEffect != kLastSmoothResize || !Scans.EffectScan.Bitmap) PrepareEffectBitmap();
        FLastEffect = kLastSmoothResize;
        if (Scans.EffectScan.Bitmap && Scans.ScreenScan.Bitmap)
            ResizeScanAreaBilinear(Scans.EffectScan, Scans.ScreenScan);
    } else {
        if (!Scans.EffectScan.Bitmap && (e == Eft_Solorize || e == Eft_Posterize || e == Eft_Rotate))
            PrepareEffectBitmap();
        const TEffectOutcome outcome =
            ApplyPictureEffect(e, FPictureEffectAmount, pict, Scans.EffectScan, Scans.ScreenScan);
        if (outcome == TEffectOutcome::RestoreUnedited) {
            // The unedited picture, cut as it was.
            ShowStage(true, false);
            RenderView();
        } else if (outcome == TEffectOutcome::Applied && WorksOnPicture(e)) {
            // These effects changed FPictBitmap, so the view must follow. For the others this call
            // would draw the plain picture over what the effect left in the view.
            RenderView();
        }
    }
    Invalidate();
}
