/*
 * Keeps a source picture and a 24-bit display copy of it, and paints the copy, or a button face
 * with the caption while there is no copy. SetPicture fills the source and derives the copy
 * through RebuildFromPicture and AssignGraphic, while LoadFromFile replaces the copy alone and
 * leaves the source as it was. PaintAt does the drawing and first tries to make a lacking copy
 * from the source. Resizing and timer ticks pass through virtual steps that a subclass can
 * replace.
 */
#include "pictureview/qt/MacGraphic.h"

#include "base/core/FitRects.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/Resample.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

namespace {
constexpr int kTimerInterval = 60;
}

// The bitmaps belong to others, so the scans only let go of them here.
TScanBase::~TScanBase() {
    DetachScan(EffectScan);
    DetachScan(ScreenScan);
    DetachScan(BlendScan);
}

std::unique_ptr<TDibBitmap> TScanBase::CopyScreenArea() const {
    if (!ScreenScan.Bitmap || ScreenScan.Width <= 0 || ScreenScan.Height <= 0) return nullptr;
    return CopyBitmapRectToNew(ScreenScan.Bitmap,
                               RectFromSize(ScreenScan.X, ScreenScan.Y, ScreenScan.Width, ScreenScan.Height));
}

TMacGraphic::TMacGraphic(TComponent* owner) : TMacKeyControl(owner) {
    SetTabStop(false);
    SetDoubleBuffered(true);
    SetBounds(0, 0, 100, 100);
}

// OnTimer captures this, so the timer has to go before the control does. In a destructor the
// virtual call runs this class's StopTimer, not an override.
TMacGraphic::~TMacGraphic() { StopTimer(); }

void TMacGraphic::SetPicture(const TPicture* value) {
    std::unique_ptr<TDibBitmap> copy;
    // The copy is finished before FPicture changes, so a conversion that throws leaves the old
    // source in place.
    if (value && value->Graphic()) copy = PictureToBitmap24(value);
    FPicture.SetGraphic(std::move(copy));
    RebuildFromPicture();
    Invalidate();
}

void TMacGraphic::RebuildFromPicture() {
    // Without a source graphic the display copy is left alone, so one that came from LoadFromFile
    // or AssignGraphic survives.
    if (!FPicture.Graphic()) return;
    std::unique_ptr<TDibBitmap> b;
    try {
        // When the conversion throws, b stays null and AssignGraphic clears the display copy.
        b = PictureToBitmap24(&FPicture);
    } catch (...) {}
    AssignGraphic(b.get());
}

void TMacGraphic::EnsurePictBitmap() {
    if (!FPictBitmap) RebuildFromPicture();
}

void TMacGraphic::PaintToCanvas(TCanvas& canvas, int x, int y) {
    PaintTo(canvas, x, y);
    PaintAt(canvas, x, y);
}

void TMacGraphic::PaintSelf() { PaintAt(Canvas(), 0, 0); }

void TMacGraphic::SetPictureAlign(TAlignPicture v) {
    if (v == FPictureAlign) return;
    FPictureAlign = v;
    ResizeHandling();
    Invalidate();
}

void TMacGraphic::SetLanguage(std::uint8_t v) {
    FLanguage = v;
    const std::string* hint = nullptr;
    if (v == 0) hint = &Hint_JP;
    else if (v == 1 || v == 2 || v == 3 || v == 90) hint = &Hint_US;
    // Other numbers, and a chosen hint that is empty, fall back to Hint_US, or to Hint_JP when
    // Hint_US is empty too. Language 0 with an empty Hint_JP therefore shows Hint_US.
    if (!hint || hint->empty()) hint = Hint_US.empty() ? &Hint_JP : &Hint_US;
    SetHint(*hint);
    Invalidate();
}

void TMacGraphic::AssignGraphic(const TDibBitmap* graphic) {
    // The old copy is freed before graphic is read, so graphic must not be the current
    // PictBitmap(). If no new copy results, FPictRect keeps its former value.
    FPictBitmap.reset();
    if (graphic) {
        FPictBitmap = GraphicToBitmap24(graphic);
        if (FPictBitmap) FPictRect = Rect(0, 0, FPictBitmap->Width(), FPictBitmap->Height());
    }
    Invalidate();
}

std::unique_ptr<TDibBitmap> TMacGraphic::LoadFittedFile(const std::string& fileName, TLoadPictSize mode, int& origWidth,
                                                        int& origHeight) {
    origWidth = origHeight = 0;
    if (fileName.empty()) return nullptr;
    // W and H carry the size limits into LoadPictureFitted and the file's full size back out.
    // Lpt_ImageSize passes 0 x 0.
    int W = 0, H = 0;
    if (mode == Lpt_ScreenSize && Screen) W = Screen->Width(), H = Screen->Height();
    if (mode == Lpt_ControlSize) W = Width(), H = Height();
    std::unique_ptr<TDibBitmap> b;
    try {
        b = LoadPictureFitted(fileName, W, H);
    } catch (...) {
        return nullptr;
    }
    if (!b) return nullptr;
    origWidth = W;
    origHeight = H;
    return b->BitCount() == 24 ? std::move(b) : GraphicToBitmap24(b.get());
}

bool TMacGraphic::LoadFromFile(const std::string& fileName) {
    int w = 0, h = 0;
    auto b = LoadFittedFile(fileName, FLoadPictSize, w, h);
    if (!b) return false;
    // Nothing is changed until the load has succeeded, so a failed load keeps the former picture
    // and file name.
    FPictBitmap = std::move(b);
    FPictRect = Rect(0, 0, w, h);
    FPictFileName = fileName;
    ResizeHandling();
    Invalidate();
    return true;
}

// Sizes target like source's work area, or shrunk to the screen under Lpt_ScreenSize: 3840 x 2160
// on a 1920 x 1080 screen becomes 1920 x 1080.
bool TMacGraphic::FitScanInto(TBmpScan& source, TBmpScan& target, bool smooth) {
    if (!source.Bitmap) return false;
    try {
        int w = source.Width, h = source.Height;
        if (FLoadPictSize == Lpt_ScreenSize && Screen) {
            TRect r = FitBoxInSizeShrinkOnly(w, h, Screen->Width(), Screen->Height());
            w = r.Width(), h = r.Height();
        }
        // Throwing leads to the shared handler below, which frees target and returns false.
        if (!ResizeScan(target, w, h, 24)) throw std::bad_alloc();
        // At an unchanged size the pixels are copied 1:1, whatever smooth says.
        if (w == source.Width && h == source.Height)
            StretchScanRectNearest(source, target, RectFromSize(source.X, source.Y, w, h), Rect(0, 0, w, h));
        else if (smooth) ResizeScanAreaBilinear(source, target);
        else
            StretchScanRectNearest(source, target, RectFromSize(source.X, source.Y, source.Width, source.Height),
                                   Rect(0, 0, w, h));
        return true;
    } catch (...) {
        FreeScan(target);
        return false;
    }
}

void TMacGraphic::StartTimer() {
    if (!FTimer) FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->OnTimer = [this](TObject*) { TimerTick(); };
    FTimer->SetInterval(kTimerInterval);
    FTimer->SetEnabled(true);
}

void TMacGraphic::StopTimer() {
    if (!FTimer) return;
    FTimer->SetEnabled(false);
    FTimer.reset();
}

void TMacGraphic::TimerTick() {
    if (FTimer) FTimer->SetInterval(kTimerInterval);
}

void TMacGraphic::PaintAt(TCanvas& canvas, int dx, int dy) {
    const TRect target = ShiftedRect(ClientRect(), dx, dy);
    EnsurePictBitmap();
    if (!FPictBitmap) {
        const bool pushed = MouseCapture();
        DrawButtonFrame(canvas, target, pushed);
        if (!Caption().empty()) {
            TRect r = target;
            if (pushed) OffsetRectInPlace(r, 2, 2);
            // The clear brush keeps the text from painting over the button face; solid is put back
            // for later drawing.
            canvas.Brush().SetStyle(bsClear);
            canvas.DrawText(Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            canvas.Brush().SetStyle(bsSolid);
        }
        return;
    }
    const int w = FPictBitmap->Width(), h = FPictBitmap->Height();
    TDibImage img(*FPictBitmap);
    TRect dest;
    // mgpScale wins over the other two items; with neither it nor mgpScaleNoLarge the picture
    // keeps its own size.
    if (FPictureAlign.Contains(mgpScale)) dest = Rect(0, 0, Width(), Height());
    else if (!FPictureAlign.Contains(mgpScaleNoLarge)) dest = RectFromSize(dx, dy, w, h);
    else {
        // A 400 x 300 picture in a 200 x 200 control shrinks to 200 x 150. Only mgpCenter keeps
        // the offset that the fit returned.
        dest = FitBoxInSizeShrinkOnly(w, h, Width(), Height());
        if (!FPictureAlign.Contains(mgpCenter)) dest = RectFromSize(0, 0, dest.Width(), dest.Height());
    }
    canvas.DrawImage(dest, img.Image(), Rect(0, 0, w, h));
}

void TMacGraphic::Paint() { PaintSelf(); }

void TMacGraphic::Resize() {
    TMacKeyControl::Resize();
    ResizeHandling();
}

void TMacGraphic::ResizeHandling() {
    if (OnResize) OnResize(this);
}
