/*
 * Blends a picture into the window of a frame image and shows the result, fitted and shadowed, in
 * the control. Renew runs the chain: Compose points FShown at the blend or at the bare picture,
 * Layout draws FShown into FScreen and maps the window to screen coordinates, and Paint copies
 * FScreen. A mouse drag edits only the on-screen window; the release maps it back to frame pixels
 * and renews. FPicture and FShown are borrowed pointers, while the other scans belong to the
 * control.
 */
#include "pictureview/qt/NeoAlpha.h"

#include <algorithm>

#include "base/core/FitRects.h"
#include "controls/core/ShadowPainters.h"
#include "imaging/core/AlphaImage.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/Resample.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictureview/core/FrameWindowHit.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/DibImage.h"

namespace {
constexpr int kMinSide = 64;
}  // namespace

TNeoAlpha::TNeoAlpha(TComponent* owner) : TCustomControl(owner) {
    SetDoubleBuffered(true);
    SetColor(clWhite);
    // Must come before SetBounds, whose Layout already reads the frame.
    InitAlphaScan(FFrame);
    SetBounds(Left(), Top(), 100, 100);
}

TNeoAlpha::~TNeoAlpha() {
    FreeAlphaScan(FFrame);
    FreeScan(FComposed);
    FreeScan(FScreen);
    FreeScan(FOwnPicture);
}

void TNeoAlpha::SetFileName(const std::string& v) {
    FFileName = v;
    // Cleared before FOwnPicture is freed, since it may point there; it stays null if the file
    // cannot be loaded.
    FPicture = nullptr;
    FreeScan(FOwnPicture);
    if (auto b = LoadPictureFileBitmap(v)) {
        AttachScanOwned(FOwnPicture, std::move(b));
        SetPicture(&FOwnPicture);
    }
}

// The old frame is freed before the new one is tried, so a failed load leaves no frame. An
// exception from the loader counts as the same failure as a missing bitmap.
bool TNeoAlpha::LoadFrame(const std::string& fileName) {
    FreeAlphaScan(FFrame);
    const std::string ext = AlphaImageExt(fileName);
    if (ext != ".png" && ext != ".gif" && ext != ".jpa") return false;
    bool ok = false;
    try {
        ok = LoadAlphaScanFile(fileName, FFrame) && FFrame.Color.Bitmap;
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        FreeAlphaScan(FFrame);
        return false;
    }
    FFrameName = fileName;
    FFrame.FillWindow = true;
    if (OnLoadFrame) OnLoadFrame(this);
    if (!FUseInBackGround) Renew();
    return true;
}

void TNeoAlpha::SetPicture(TBmpScan* scan) {
    FPicture = scan;
    if (scan && scan->Bitmap) {
        FFrame.FillWindow = true;
        Renew();
    }
}

// Lends scan to Compose for this call only. FPicture and FShown are cleared afterwards because the
// caller may free scan, and the composed bitmap leaves FComposed with the return value.
std::unique_ptr<TDibBitmap> TNeoAlpha::ComposeOver(TBmpScan* scan) {
    if (!HasFrame()) return nullptr;
    FPicture = scan;
    FFrame.FillWindow = true;
    Compose();
    FPicture = nullptr;
    FShown = nullptr;
    return FComposed.ReleaseBitmap();
}

void TNeoAlpha::SetEnableAdjust(bool v) {
    if (v == FEnableAdjust) return;
    FEnableAdjust = v;
    Renew();
}

void TNeoAlpha::SetUseInBackGround(bool v) {
    FUseInBackGround = v;
    if (v) FreeScan(FScreen);
    Renew();
}

// The blend has the full size of the frame, not of the control, so resizing needs only Layout.
// Without both a frame and a picture, FShown becomes the picture itself, which may be null; Layout
// then draws the frame alone, if there is one.
void TNeoAlpha::Compose() {
    if (FFrame.Color.Bitmap && FPicture && FPicture->Bitmap) {
        FreeScan(FComposed);
        CreateScan(FComposed, FFrame.Color.Width, FFrame.Color.Height, 24);
        ComposeAlphaFrame(FPicture, FComposed, FFrame.Window, FFrame, !FEnableAdjust);
        ++FCompositions;
        FShown = &FComposed;
    } else {
        FreeScan(FComposed);
        FShown = FPicture;
    }
}

void TNeoAlpha::Layout() {
    if (FUseInBackGround || Width() <= 0 || Height() <= 0) return;
    ResizeScan(FScreen, Width(), Height(), 24);
    if (!FScreen.Bitmap) return;
    FillScanColor(FScreen, FScreen.Bounds, Color());
    FillRectWithFrameShadow(&FScreen, FScreen.Bounds, Color(), clBlack);
    const TRect inner = InsetRect4(FScreen.Bounds, 5, 5, 7, 7);
    FWindowOnScreen = TRect{};
    if (FShown && FShown->Bitmap) {
        FDisplayRect = FitBoxInRectShrinkOnly(FShown->Width, FShown->Height, inner);
        StretchScanRectBilinear(*FShown, FScreen, FShown->Bounds, FDisplayRect);
        DropShadowBelowRect(&FScreen, FDisplayRect);
        // Scales the window from frame pixels to the screen: in a frame 400 wide shown 200 wide, a
        // window 100 wide becomes 50. Without a frame the rectangle stays empty, which keeps Paint
        // from drawing the dotted outline.
        if (HasFrame()) FWindowOnScreen = MapRect(FFrame.Window, FFrame.Color.Bounds, FDisplayRect);
    } else if (HasFrame()) {
        FDisplayRect = FitBoxInRectShrinkOnly(FFrame.Color.Width, FFrame.Color.Height, inner);
        DrawAlphaFrameOrStretch(FFrame, FScreen, FFrame.Color.Bounds, FDisplayRect);
        DropShadowBelowRect(&FScreen, FDisplayRect);
    }
}

void TNeoAlpha::Renew() {
    Compose();
    Layout();
    Invalidate();
}

void TNeoAlpha::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    Layout();
}

void TNeoAlpha::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
    minWidth = kMinSide;
    minHeight = kMinSide;
    TCustomControl::ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
}

void TNeoAlpha::Paint() {
    if (FUseInBackGround || !FScreen.Bitmap) {
        Canvas().Brush().SetStyle(bsClear);
        Canvas().Rectangle(ClientRect());
        return;
    }
    TDibImage img(*FScreen.Bitmap);
    Canvas().DrawImage(FScreen.Bounds, img.Image(), FScreen.Bounds);
    if (FEnableAdjust && RectIsNonEmpty(FWindowOnScreen)) DrawInvertDotRect(Canvas(), FWindowOnScreen);
}

void TNeoAlpha::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (!FEnableAdjust || !HasFrame() || button != mbLeft) return;
    FLastPoint = Point(x, y);
    FHit = FrameWindowHit(FWindowOnScreen, x, y);
    FMoved = false;
}

void TNeoAlpha::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (!FEnableAdjust || !HasFrame()) return;
    const int dx = x - FLastPoint.X, dy = y - FLastPoint.Y;
    if (shift.Contains(ssLeft) && FHit != 0) {
        TRect& w = FWindowOnScreen;
        // The code was fixed at the press: 1 moves the window, 2 to 5 drag the right, bottom, left
        // and top edge, and 6 drags the bottom right corner. Each step adds the distance since the
        // last move, so FLastPoint must be updated every time. The cursor table below uses the
        // same codes, with 0 for no hit.
        switch (FHit) {
        case 1:
            OffsetRectInPlace(w, dx, dy);
            break;
        case 2:
            w.Right += dx;
            break;
        case 3:
            w.Bottom += dy;
            break;
        case 4:
            w.Left += dx;
            break;
        case 5:
            w.Top += dy;
            break;
        case 6:
            w.Right += dx, w.Bottom += dy;
            break;
        }
        if (dx != 0 || dy != 0) {
            FMoved = true;
            Invalidate();
        }
    } else {
        static const TCursor cursors[] = {crDefault, crHandPoint, crSizeWE, crSizeNS, crSizeWE, crSizeNS, crSizeNWSE};
        SetCursor(RectIsNonEmpty(FWindowOnScreen) ? cursors[FrameWindowHit(FWindowOnScreen, x, y)] : crDefault);
    }
    FLastPoint = Point(x, y);
}

void TNeoAlpha::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (!FEnableAdjust || !HasFrame() || FHit == 0) return;
    // An edge may have been dragged past its opposite, so the rectangle is put in order before it
    // is reshaped and mapped.
    NormalizeRectInPlace(FWindowOnScreen);
    if (FPicture && FPicture->Bitmap) ReshapeRectToAspect(FWindowOnScreen, FPicture->Width, FPicture->Height);
    if (FMoved) {
        const TRect stored = MapRect(FWindowOnScreen, FDisplayRect, FFrame.Color.Bounds);
        if (!(stored == FFrame.Window)) FFrame.Window = stored;
        // Marks the window as placed by hand; the next SetPicture, ComposeOver or LoadFrame that
        // succeeds sets the flag again.
        FFrame.FillWindow = false;
        Renew();
    }
    FHit = 0;
    FMoved = false;
}
