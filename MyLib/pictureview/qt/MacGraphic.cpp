#include "pictureview/qt/MacGraphic.h"

#include <QKeySequence>
#include <QShortcut>
#include <cctype>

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

TMacGraphic::TMacGraphic(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(false);
    SetDoubleBuffered(true);
    SetBounds(0, 0, 100, 100);
}

TMacGraphic::~TMacGraphic() {
    StopTimer();
    delete FAccelShortcut;
}

namespace {
// The character after a single "&" of the caption, upper case for letters; 0 without one.
char32_t CaptionAccelerator(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        const unsigned char c = static_cast<unsigned char>(caption[i + 1]);
        if (c == '&') {
            ++i;
            continue;
        }
        if (c >= 0x80) return 0;
        return static_cast<char32_t>(std::toupper(c));
    }
    return 0;
}
}  // namespace

bool TMacGraphic::DoAccelerator(char32_t key) {
    const char32_t accel = CaptionAccelerator(Caption());
    if (accel == 0 || key >= 0x80 || static_cast<char32_t>(std::toupper(static_cast<int>(key))) != accel) return false;
    if (!Visible() || !Parent() || !Parent()->Showing()) return false;
    Click();
    return true;
}

void TMacGraphic::TextChanged() {
    TCustomControl::TextChanged();
    UpdateAcceleratorShortcut();
    Invalidate();
}

// Alt with the caption's accelerator reaches the control from anywhere in its window.
void TMacGraphic::UpdateAcceleratorShortcut() {
    delete FAccelShortcut;
    FAccelShortcut = nullptr;
    const char32_t accel = CaptionAccelerator(Caption());
    if (accel == 0) return;
    FAccelShortcut = new QShortcut(QKeySequence(QString("Alt+") + QChar(static_cast<char16_t>(accel))), Widget());
    FAccelShortcut->setContext(Qt::WindowShortcut);
    QObject::connect(FAccelShortcut, &QShortcut::activated, [this, accel] {
        if (KeyEnabled) DoAccelerator(accel);
    });
}

void TMacGraphic::SetPicture(const TPicture* value) {
    std::unique_ptr<TDibBitmap> copy;
    if (value && value->Graphic()) copy = PictureToBitmap24(value);
    FPicture.SetGraphic(std::move(copy));
    RebuildFromPicture();
    Invalidate();
}

void TMacGraphic::RebuildFromPicture() {
    if (!FPicture.Graphic()) return;
    std::unique_ptr<TDibBitmap> b;
    try {
        b = PictureToBitmap24(&FPicture);
    } catch (...) {
    }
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
    if (v == 0)
        hint = &Hint_JP;
    else if (v == 1 || v == 2 || v == 3 || v == 90)
        hint = &Hint_US;
    if (!hint || hint->empty()) hint = Hint_US.empty() ? &Hint_JP : &Hint_US;
    SetHint(*hint);
    Invalidate();
}

void TMacGraphic::AssignGraphic(const TDibBitmap* graphic) {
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
    FPictBitmap = std::move(b);
    FPictRect = Rect(0, 0, w, h);
    FPictFileName = fileName;
    ResizeHandling();
    Invalidate();
    return true;
}

bool TMacGraphic::FitScanInto(TBmpScan& source, TBmpScan& target, bool smooth) {
    if (!source.Bitmap) return false;
    try {
        int w = source.Width, h = source.Height;
        if (FLoadPictSize == Lpt_ScreenSize && Screen) {
            TRect r = FitBoxInSizeShrinkOnly(w, h, Screen->Width(), Screen->Height());
            w = r.Width(), h = r.Height();
        }
        if (!ResizeScan(target, w, h, 24)) throw std::bad_alloc();
        if (w == source.Width && h == source.Height)
            StretchScanRectNearest(source, target, RectFromSize(source.X, source.Y, w, h), Rect(0, 0, w, h));
        else if (smooth)
            ResizeScanAreaBilinear(source, target);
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

bool RaiseKeyPressed(TWinControl* control, std::uint16_t key, bool cancelEnabled, const TMPKeyPressed& event) {
    if ((key == VK_RETURN && control->Focused()) || (key == VK_ESCAPE && cancelEnabled)) {
        if (event) event(control, key);
        return true;
    }
    return false;
}

bool TMacGraphic::DoDialogKey(std::uint16_t key) { return RaiseKeyPressed(this, key, CancelEnabled, OnKeyPressed); }

bool TMacGraphic::DialogKey(std::uint16_t key, TShiftState shift) {
    if (KeyEnabled && DoDialogKey(key)) return true;
    return TCustomControl::DialogKey(key, shift);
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
            canvas.Brush().SetStyle(bsClear);
            canvas.DrawText(Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            canvas.Brush().SetStyle(bsSolid);
        }
        return;
    }
    const int w = FPictBitmap->Width(), h = FPictBitmap->Height();
    TDibImage img(*FPictBitmap);
    TRect dest;
    if (FPictureAlign.Contains(mgpScale))
        dest = Rect(0, 0, Width(), Height());
    else if (!FPictureAlign.Contains(mgpScaleNoLarge))
        dest = RectFromSize(dx, dy, w, h);
    else {
        dest = FitBoxInSizeShrinkOnly(w, h, Width(), Height());
        if (!FPictureAlign.Contains(mgpCenter)) dest = RectFromSize(0, 0, dest.Width(), dest.Height());
    }
    canvas.DrawImage(dest, img.Image(), Rect(0, 0, w, h));
}

void TMacGraphic::Paint() { PaintSelf(); }

void TMacGraphic::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Focused() && CanFocus()) SetFocus();
    DoMouseDown(button, shift, x, y);
    TCustomControl::MouseDown(button, shift, x, y);
}

void TMacGraphic::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    DoMouseMove(shift, x, y);
}

void TMacGraphic::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    DoMouseUp(button, shift, x, y);
}

void TMacGraphic::MouseEnter() {
    TCustomControl::MouseEnter();
    DoMouseEnter();
}

void TMacGraphic::MouseLeave() {
    TCustomControl::MouseLeave();
    DoMouseLeave();
}

void TMacGraphic::Resize() {
    TCustomControl::Resize();
    ResizeHandling();
}

void TMacGraphic::ResizeHandling() {
    if (OnResize) OnResize(this);
}
