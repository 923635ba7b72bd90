// The canvas's paper states: the picture laid out on the current printer's
// paper, the paper's division and guide lines, and printing.
#include <algorithm>

#include "base/core/DateTime.h"
#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include "controls/core/ShadowPainters.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Resample.h"
#include "pictureview/core/ScanFill.h"
#include "pictureview/qt/MacPict.h"

#include "imaging/core/SkinSlice.h"
#include "platform/vcl/DibImage.h"

namespace {

// Lays the picture out on the printer's paper, draws the guides over it and hands print jobs on.
// Printer data in FPaper.Printer becomes FPaper.Paper through ApplyPaperInfo, from which
// LayoutOnPaperState derives the places on screen; the paper's parts are kept twice, in printer
// pixels and in view pixels. After a change of printer or fit type the paper has to be renewed
// before the layout. PrintPicture uses the same paper data but also works for a picture never
// shown in a paper state.
constexpr TColor kGuideColor = 0x808080;

// Every other pixel of an upright or level line, inside the view.
void DottedGuide(TBmpScan& view, TPoint a, TPoint b) {
    // A 24-bit pixel is stored blue, green, red.
    const uint8_t px[3] = {GetBValue(kGuideColor), GetGValue(kGuideColor), GetRValue(kGuideColor)};
    // From (10, 5) to (14, 5) n is 4 and the step (1, 0), so x = 10, 12 and 14 are set. The line
    // must be upright or level, as both directions advance by the same count.
    const int n = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
    const int sx = b.X > a.X ? 1 : b.X < a.X ? -1 : 0, sy = b.Y > a.Y ? 1 : b.Y < a.Y ? -1 : 0;
    for (int i = 0; i <= n; i += 2) {
        const int x = a.X + i * sx, y = a.Y + i * sy;
        // Each point is tested by itself, so a line may run partly or wholly outside the view.
        if (x >= view.Bounds.Left && x < view.Bounds.Right && y >= view.Bounds.Top && y < view.Bounds.Bottom)
            std::copy(px, px + 3, view.Pixel24(x, y));
    }
}

// The lines through the rectangle's edges, across the paper.
void GuidesThrough(TBmpScan& view, const TRect& r, const TRect& paper) {
    // Right and Bottom lie just outside the rectangle: one from 10 to 20 gets its lines at 10 and
    // 19.
    for (int x : {r.Left, r.Right - 1}) DottedGuide(view, {x, paper.Top}, {x, paper.Bottom - 1});
    for (int y : {r.Top, r.Bottom - 1}) DottedGuide(view, {paper.Left, y}, {paper.Right - 1, y});
}

}  // namespace

// Sets FPictDest. A frame-only mode, or a missing or empty picture, bypasses the paper layout and
// fits a plain box or the paper itself into the area inside the margins.
void TMacPict::LayoutOnPaperState() {
    const TRect inner{FPictArea.Left + FPictMargin.LeftTopX, FPictArea.Top + FPictMargin.LeftTopY,
                      FPictArea.Right - FPictMargin.RightBottomX, FPictArea.Bottom - FPictMargin.RightBottomY};
    const int W = FPictBitmap ? FPictRect.Width() : 0, H = FPictBitmap ? FPictRect.Height() : 0;
    if (W < 1 || H < 1 || FOver.FlameOnlyMode != 0) {
        switch (FOver.FlameOnlyMode) {
        case 0:
            FPictDest = FitRectInRectShrinkOnly(FPaper.Paper.PaperRect, inner);
            break;
        case 1:
            FPictDest = FitBoxInRectShrinkOnly(FlameOnlyWd, FlameOnlyHt, inner);
            break;
        case 2:
        case 3:
            FPictDest = FitBoxInRectRounded(FlameOnlyWd, FlameOnlyHt, inner);
            break;
        case 4:
            FPictDest = inner;
            break;
        // An unknown mode keeps the previous place.
        default:
            break;
        }
    } else {
        FPaper.Layout = LayoutOnPaper(W, H, inner, FPaper.Paper);
        FPictDest = FPaper.Layout.PictDest;
    }
    // Comes last, because the parts are mapped through Layout.PaperDest.
    MapPaperDivision();
}

// Has to run again whenever the parts or the paper's place in the view change.
void TMacPict::MapPaperDivision() {
    FPaper.DivScreen.clear();
    // The parts lie on the paper; on screen the paper is PaperDest.
    for (const TRect& r : FPaper.DivRects)
        FPaper.DivScreen.push_back(MapRect(r, FPaper.Paper.PaperRect, FPaper.Layout.PaperDest));
}

void TMacPict::DrawPaperGuides(TBmpScan& view) {
    if (FPaper.NotShowDotLine || !FPictBitmap || !RectIsNonEmpty(FPaper.Layout.PaperDest)) return;
    const TRect& paper = FPaper.Layout.PaperDest;
    switch (FPaper.FitPrintType) {
    case Prn_Measure: {
        QImage image = TDibImage::Writable(*view.Bitmap);
        TCanvas canvas(&image);
        const TPaperInfo& info = FPaper.Printer.PInfo;
        DrawRuler(canvas, paper, info.PhysHeightMM, info.PhysWidthMM, false);
        break;
    }
    case Prn_Frame:
        break;  // no tile size is ever set
    default:
        // With a divided paper the guides follow the parts, otherwise the picture's place.
        if (FPaper.DivPaperEnabled)
            for (const TRect& part : FPaper.DivScreen) GuidesThrough(view, part, paper);
        else GuidesThrough(view, FPictDest, paper);
        break;
    }
}

// The steps after the reading run even when it failed, so OnSetPrinter is called either way,
// possibly with the earlier values.
void TMacPict::ReadPrinterSetup() {
    try {
        RefreshPaperInfo(FPaper.Printer, Printer());
    } catch (const std::exception&) {
        // A printer without paper information keeps what was read before.
    }
    ApplyPaperInfo(FPaper.Printer.PInfo);
    UpdatePaperDivision(true);
    if (OnSetPrinter) OnSetPrinter(this);
}

void TMacPict::ApplyPaperInfo(const TPaperInfo& info) {
    // The paper depends on the fit type as well as on the printer, so SetFitPrintType has to come
    // through here too.
    FPaper.Paper = ::CanvasPaper(info, FPaper.FitPrintType == Prn_Measure);
}

void TMacPict::SetFitPrintType(TFitPrintType v) {
    FPaper.FitPrintType = v;
    ApplyPaperInfo(FPaper.Printer.PInfo);
    UpdateLayout();
    RecomposeView();
}

// Enters a paper state with a white page as the picture, sized for the current paper.
void TMacPict::BeginCanvasMode() {
    ClearPicture(true);
    // At least 1 x 1, as the view may have no size yet.
    FPaper.BlankView = NewBitmapOfDepth(std::max(1, FViewRect.Width()), std::max(1, FViewRect.Height()), 24);
    // The printer list is read once per canvas; PrintPicture shares this flag.
    if (!FPaper.PrintersRead) {
        ReadPrinterList(FPaper.Printer, Printer());
        FPaper.PrintersRead = true;
        FPaper.HasPrinters = FPaper.Printer.PrinterCount > 0;
        ApplyPaperInfo(FPaper.Printer.PInfo);
        // No redraw here, since Redisplay follows once the page exists.
        UpdatePaperDivision(false);
    }
    const TSize size = PaperCanvasSize(FPaper.Printer.PInfo);
    FPictBitmap = NewBitmapOfDepth(size.cx, size.cy, 24);
    if (FPictBitmap) {
        TBmpScan blank;
        AttachScanGraphic(blank, FPictBitmap.get());
        FillScanColor(blank, blank.Bounds, clWhite);
        // The page is made here and not loaded, so its rectangle must be set by hand.
        FPictRect = {0, 0, size.cx, size.cy};
    }
    Redisplay();
}

void TMacPict::EndCanvasMode() {
    ClearPicture(true);
    FPaper.BlankView.reset();
    // With the old layout gone, PrintPicture finds no print rectangle and works out a new one.
    FPaper.Layout = TPaperLayout{};
    Redisplay();
}

// Does nothing while the division is off, so the setters below then only store their values;
// SetDivPaperEnabled computes the parts later.
void TMacPict::UpdatePaperDivision(bool redraw) {
    if (!FPaper.DivPaperEnabled) return;
    FPaper.DivRects =
        DividePaper(FPaper.Printer.PInfo, FPaper.DivXNum, FPaper.DivYNum, FPaper.DivXMMMargin, FPaper.DivYMMMargin);
    MapPaperDivision();
    if (redraw) Redisplay();
}

// Neither branch redraws; the new guides appear with the next composed view.
void TMacPict::SetDivPaperEnabled(bool v) {
    FPaper.DivPaperEnabled = v;
    if (v) {
        UpdatePaperDivision(false);
    } else {
        FPaper.DivRects.clear();
        FPaper.DivScreen.clear();
    }
}

void TMacPict::SetDivXNum(int v) {
    // Raised to 1 before the comparison, so 0 on an undivided width counts as no change.
    v = std::max(1, v);
    if (v == FPaper.DivXNum) return;
    FPaper.DivXNum = v;
    UpdatePaperDivision(true);
}

void TMacPict::SetDivYNum(int v) {
    v = std::max(1, v);
    if (v == FPaper.DivYNum) return;
    FPaper.DivYNum = v;
    UpdatePaperDivision(true);
}

void TMacPict::SetDivXMMMargin(double v) {
    if (v == FPaper.DivXMMMargin) return;
    FPaper.DivXMMMargin = v;
    UpdatePaperDivision(true);
}

void TMacPict::SetDivYMMMargin(double v) {
    if (v == FPaper.DivYMMMargin) return;
    FPaper.DivYMMMargin = v;
    UpdatePaperDivision(true);
}

// Takes all four values at once, so the paper is divided and redrawn once instead of after each
// value.
void TMacPict::SetPaperDivision(int columns, int rows, double columnGapMM, double rowGapMM, bool redraw) {
    FPaper.DivXNum = std::max(1, columns);
    FPaper.DivYNum = std::max(1, rows);
    FPaper.DivXMMMargin = columnGapMM;
    FPaper.DivYMMMargin = rowGapMM;
    UpdatePaperDivision(redraw);
}

void TMacPict::SetNotShowDotLine(bool v) {
    if (v == FPaper.NotShowDotLine) return;
    FPaper.NotShowDotLine = v;
    if (Visible()) RecomposeView();
}

void TMacPict::SetPrintSkined(bool v) {
    FPaper.PrintSkined = v;
    if (!v) FPaper.SkinBuffer.reset();
    RecomposeView();
}

// Returns the picture itself, or SkinBuffer with the picture set into its frame. The canvas owns
// both, and as the next call replaces the buffer, the pointer must not be kept.
TDibBitmap* TMacPict::SkinnedPicture() {
    const TRect paper = PaperState() ? FPaper.Layout.PaperDest : FPictDest;
    if (!FPaper.PrintSkined || !FPictBitmap || !RectIsNonEmpty(paper)) return FPictBitmap.get();
    const int W = FPictRect.Width(), H = FPictRect.Height();
    FPaper.SkinBuffer = NewBitmapOfDepth(W, H, 24);
    if (!FPaper.SkinBuffer) return FPictBitmap.get();
    TBmpScan buffer, pict;
    AttachScanGraphic(buffer, FPaper.SkinBuffer.get());
    AttachScanGraphic(pict, FPictBitmap.get());
    FillScanColor(buffer, buffer.Bounds, clWhite);
    // The frame takes the backdrop skin (white without one); the picture sits inside its margins.
    const TRect frame = CoverFitRects(W, H, paper).Crop;
    if (FBackdropScan && FBackdropScan->Bitmap)
        DrawScanNineSlice(*FBackdropScan, buffer, frame, true, FBackdropMargins);
    const TRect inside{frame.Left + FBackdropMargins.Left, frame.Top + FBackdropMargins.Top,
                       frame.Right - FBackdropMargins.Right, frame.Bottom - FBackdropMargins.Bottom};
    // A thirtieth of the width, but at least 11: 600 pixels give 20, while 300 would give 10 and
    // get 11.
    const int insetX = std::max(11, static_cast<int>(Round(inside.Width() / 30.0)));
    const int insetY = std::max(11, static_cast<int>(Round(inside.Height() / 30.0)));
    const TRect inner{inside.Left + insetX, inside.Top + insetY, inside.Right - insetX, inside.Bottom - insetY};
    // No room for the picture: the frame is returned empty.
    if (!RectIsNonEmpty(inner)) return FPaper.SkinBuffer.get();
    const TRect dest = FitBoxInRect(W, H, inner);
    StretchScanRectBilinear(pict, buffer, FPictRect, dest);
    // Needs both sides to be at least 50: 50 / 2 = 25 passes, 49 / 2 = 24 does not. The 32 is
    // above the limit and so never decides.
    if (std::min({32, inner.Width() / 2, inner.Height() / 2}) > 24) {
        TMacRectShadow shadow(7, 0);
        shadow.SetTarget(&buffer);
        shadow.Draw(dest, 0);
    }
    if (TMacFrameShadow* frameShadow = TShadowToolkit::Frame()) frameShadow->Draw(&buffer, inside, 0, clBlack);
    return FPaper.SkinBuffer.get();
}

void TMacPict::PrintPicture(bool withPicture) {
    FFlameAlpha = 255;
    if (!FPictBitmap) return;
    // A picture printed without a paper state has never been laid out on the
    // paper: read the printer and fit it into the printable area.
    if (!FPaper.PrintersRead) {
        ReadPrinterList(FPaper.Printer, Printer());
        FPaper.PrintersRead = true;
        FPaper.HasPrinters = FPaper.Printer.PrinterCount > 0;
        ApplyPaperInfo(FPaper.Printer.PInfo);
    }
    const TPaperInfo& info = FPaper.Printer.PInfo;
    const int W = FPictRect.Width(), H = FPictRect.Height();
    TPrintJob job;
    job.Type = FPaper.FitPrintType;
    job.WithPicture = withPicture;
    job.Turned = PrintTurned(FPaper.MinWindowMode, W, H, info.Portrait, FPaper.Paper.BorderlessFit);
    job.Title = PrintJobTitle(FPaper.MinWindowMode, FPictFileName, Now());
    if (PaperState()) {
        // In a paper state the picture is the page itself, so it fills the printable area and gets
        // no bias.
        job.Target = job.CorrectedTarget = FPaper.Paper.PrintableRect;
    } else {
        TRect target = FPaper.Layout.PrintRect;
        // Without a layout from the screen the picture is laid out in the paper's own pixels.
        if (!RectIsNonEmpty(target)) target = LayoutOnPaper(W, H, FPaper.Paper.PaperRect, FPaper.Paper).PrintRect;
        job.Target = target;
        // The user's bias goes into the corrected rectangle alone; Target stays as laid out.
        job.CorrectedTarget = BiasedPrintRect(target, FPaper.FitPaperBias, info);
    }
    TBmpScan picture;
    AttachScanGraphic(picture, FPictBitmap.get());
    PrintPictureJob(Printer(), info, picture, job);
}
