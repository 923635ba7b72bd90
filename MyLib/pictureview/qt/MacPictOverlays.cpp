// Around the canvas's picture: the grey mask over white, the blinking of pure
// white and pure black, the histogram in a corner, the date box, the
// frame-only layouts and the panel mode.
#include <QImage>

#include "controls/core/ShadowPainters.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/MaskedStretch.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictureview/core/DateBox.h"
#include "imaging/core/PointEffects.h"
#include "pictureview/qt/MacPict.h"
#include "platform/vcl/DibImage.h"

namespace {

// Keeps the extras around the picture in step with it: mask, highlight marks and histogram are
// redone whenever ShowStage rebuilds the picture, while the histogram and date box are drawn over
// the composed view. Blinking works with two finished views, one from the marked picture and one
// in AltView from the unmarked copy in HighCopy; the timer flips BlinkAlternate and PaintedView
// picks the one to paint. The setters store their value in FOver and then redisplay, recompose or
// repaint as far as the change reaches.
constexpr int kBlinkInterval = 500;
constexpr TColor kDateBoxTint = 0x808080;
constexpr TColor kHistBars = 0x808080, kHistBackground = clWhite;

// The histogram's drop shadow: the shared rectangle shadow of depth 7.
class THistShadow : public IRectShadowPainter {
public:
    void DrawRectShadow(TBmpScan& target, const TRect& rect) override {
        TMacRectShadow shadow(7, 0);
        shadow.SetTarget(&target);
        shadow.Draw(rect, 0);
    }
};

// Returns a new bitmap the caller owns, or null if none could be made. Other depths are converted
// pixel by pixel.
std::unique_ptr<TDibBitmap> Copy24(const TDibBitmap& b) {
    if (b.BitCount() == 24) return CloneBitmap(&b);
    auto copy = NewBitmapOfDepth(b.Width(), b.Height(), 24);
    if (!copy) return nullptr;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) copy->SetPixelColor(x, y, b.PixelColor(x, y));
    return copy;
}

}  // namespace

// The order matters. The old copy goes first, because MarkHighLights would otherwise restore it
// instead of marking the new picture. The mask comes before the histogram, which therefore counts
// masked pixels, and the marks come last so that swapped black and white do not distort the
// counts.
void TMacPict::ShowStage(bool fromRotated, bool noCrop) {
    FreeScan(FOver.HighCopy);
    FOver.AltView.reset();
    TMacEffect::ShowStage(fromRotated, noCrop);
    if (!FPictBitmap) return;
    ApplyPictMask();
    RemakeHistGram();
    if (FOver.ClipHighLight && BlinkingApplies()) MarkHighLights();
}

// Drops what was derived from the current picture. MaskSource stays, so the mask can be scaled
// again for the next one.
void TMacPict::FreeModeBuffers() {
    StopBlinking();
    FreeScan(FOver.HighCopy);
    FreeScan(FOver.MaskScan);
    FOver.Hist.reset();
    FPaper.SkinBuffer.reset();
    if (FPlay.Playing) {
        // Cleared by hand, because StopTimer does not touch this flag.
        FPlay.Playing = false;
        StopTimer();
    }
    FPlay.SourcePrepared = false;
    FPlay.MaskBuffer.reset();
    FreeScan(FPlay.FrameMask);
}

// Mask.

void TMacPict::SetPictMask(const TDibBitmap* picture) {
    FOver.MaskSource = picture ? Copy24(*picture) : nullptr;
    FreeScan(FOver.MaskScan);
    // Without an original picture the mask just waits; the next ShowStage applies it.
    if (!FOrgScan.Bitmap) return;
    ShowStage(true, false);
    UpdateLayout();
    RecomposeView();
}

void TMacPict::ApplyPictMask() {
    if (!FOver.MaskSource || !FPictBitmap) return;
    const int w = FPictBitmap->Width(), h = FPictBitmap->Height();
    // The scaled mask is kept until the picture's size changes or SetPictMask replaces the source.
    // It is made even while MaskEnabled is off.
    if (!FOver.MaskScan.Bitmap || FOver.MaskScan.Bitmap->Width() != w || FOver.MaskScan.Bitmap->Height() != h)
        ScaleToGrayMask(FOver.MaskSource.get(), FOver.MaskScan, w, !HighSpeedMask, h);
    if (!MaskEnabled || !FOver.MaskScan.Bitmap) return;
    TBmpScan pict;
    AttachScanGraphic(pict, FPictBitmap.get());
    // Source and target are the same scan: the mask is written into the picture itself, so
    // changing it needs a fresh ShowStage.
    ApplyMaskOverWhite(pict, FOver.MaskScan, pict, !MaskInvert, true, 0, 0, FOver.MaskScan.Bounds, pict.Bounds);
}

// Highlight blinking.

bool TMacPict::BlinkingApplies() const {
    return FOver.ClipHighLight && FPictBitmap && Visible() && !PaperState() && FOver.FlameOnlyMode == 0 &&
        !FOver.PanelMode;
}

// A toggle: without HighCopy it saves a copy and swaps black and white, with one it puts the copy
// back. Callers must check HighCopy first to get the direction they want.
void TMacPict::MarkHighLights() {
    if (!FPictBitmap) return;
    if (FOver.HighCopy.Bitmap) {
        FPictBitmap = FOver.HighCopy.ReleaseBitmap();
        FreeScan(FOver.HighCopy);
        return;
    }
    AttachScanOwned(FOver.HighCopy, CloneBitmap(FPictBitmap.get()));
    TBmpScan pict;
    AttachScanGraphic(pict, FPictBitmap.get());
    SwapBlackWhite(pict, pict.Bounds, FOver.HighCount, FOver.BlackCount);
}

void TMacPict::SetClipHighLight(bool v) {
    if (v == FOver.ClipHighLight) return;
    // Set before StartBlinking, since BlinkingApplies reads it.
    FOver.ClipHighLight = v;
    if (v) {
        StartBlinking();
        return;
    }
    StopBlinking();
    if (FOver.HighCopy.Bitmap) MarkHighLights();
    Redisplay();
}

void TMacPict::StartBlinking() {
    if (!BlinkingApplies()) return;
    // A second call here would take the marks off again.
    if (!FOver.HighCopy.Bitmap) MarkHighLights();
    Redisplay();
    ComposeAlternate();
    FOver.BlinkAlternate = true;
    if (!FOver.BlinkTimer) {
        FOver.BlinkTimer = std::make_unique<TTimer>(nullptr);
        FOver.BlinkTimer->OnTimer = [this](TObject*) {
            // PauseBlinking and ShowStage drop the alternate view, so the tick composes it again
            // when needed.
            if (!FOver.AltView) ComposeAlternate();
            FOver.BlinkAlternate = !FOver.BlinkAlternate;
            Repaint();
        };
        FOver.BlinkTimer->SetInterval(kBlinkInterval);
    }
    FOver.BlinkTimer->SetEnabled(true);
    Invalidate();
}

// Composes the unmarked view by lending the members: the shown view and the marked picture are set
// aside, ComposeView runs on the copy, and its result becomes AltView.
void TMacPict::ComposeAlternate() {
    if (!FOver.HighCopy.Bitmap || !FPictBitmap) return;
    std::unique_ptr<TDibBitmap> shown = std::move(FViewBitmap), marked = std::move(FPictBitmap);
    FPictBitmap = CloneBitmap(FOver.HighCopy.Bitmap);
    ComposeView();
    FOver.AltView = std::move(FViewBitmap);
    FPictBitmap = std::move(marked);
    FViewBitmap = std::move(shown);
    // FViewBitmap was exchanged meanwhile, so the screen scan has to be tied to the restored view
    // again.
    Scans.AttachScreen(FViewBitmap.get());
    SetScanArea(Scans.ScreenScan, FPictDest.Left, FPictDest.Top, FPictDest.Width(), FPictDest.Height());
}

// The picture keeps its marks and HighCopy; SetClipHighLight takes them off afterwards.
void TMacPict::StopBlinking() {
    FOver.BlinkTimer.reset();
    FOver.AltView.reset();
    FOver.BlinkAlternate = false;
}

// A press pauses and a release resumes. The timer object survives the pause, and the marked view
// is shown until the first tick after it.
void TMacPict::PauseBlinking(bool pause) {
    if (!FOver.BlinkTimer) return;
    if (pause) {
        FOver.BlinkTimer->SetEnabled(false);
        FOver.BlinkAlternate = false;
        FOver.AltView.reset();  // the view changes meanwhile
        return;
    }
    if (BlinkingApplies()) FOver.BlinkTimer->SetEnabled(true);
}

const TDibBitmap* TMacPict::PaintedView() const {
    const TDibBitmap* alt = FOver.AltView.get();
    // An alternate view of another size belongs to an earlier layout, so the current view is
    // painted instead.
    if (FOver.BlinkAlternate && alt && FViewBitmap && alt->Width() == FViewBitmap->Width() &&
        alt->Height() == FViewBitmap->Height())
        return alt;
    return FViewBitmap.get();
}

// Histogram.

void TMacPict::RemakeHistGram() {
    // Dropped first, so switching the histogram off or losing the picture leaves none behind.
    FOver.Hist.reset();
    if (FOver.HistGramType == CHT_NONE || !FOver.HistGramOn || !FPictBitmap) return;
    TBmpScan pict;
    AttachScanGraphic(pict, FPictBitmap.get());
    UpdateHistGram(FOver.Hist, pict, true, kHistBars, kHistBackground, FOver.HistVertical, FOver.HistHeight,
                   FOver.HistWidth, FOver.HistGramType);
}

void TMacPict::SetHistGramOn(bool v) {
    if (v == FOver.HistGramOn) return;
    FOver.HistGramOn = v;
    RemakeHistGram();
    Redisplay();
}

void TMacPict::SetHistGramType(THistGramType v) {
    if (v == FOver.HistGramType) return;
    FOver.HistGramType = v;
    RemakeHistGram();
    Redisplay();
}

void TMacPict::SetHistAtWhere(THistAtWhere v) {
    if (v == FOver.HistAtWhere) return;
    FOver.HistAtWhere = v;
    // Without a histogram the value is only stored, and the next RemakeHistGram uses it. The same
    // holds for the direction and the size.
    if (FOver.Hist) RemakeHistGram(), Redisplay();
}

void TMacPict::SetHistVertical(bool v) {
    if (v == FOver.HistVertical) return;
    FOver.HistVertical = v;
    if (FOver.Hist) RemakeHistGram(), Redisplay();
}

void TMacPict::SetHistSize(int v) {
    if (v == FOver.HistSize) return;
    FOver.HistSize = v;
    HistSizeByIndex(v, FOver.HistWidth, FOver.HistHeight);
    if (FOver.Hist) RemakeHistGram(), Redisplay();
}

// Overlays of the composed view.

void TMacPict::DrawViewOverlays(TBmpScan& view) {
    if (FOver.Hist && !FPlay.Playing && !PaperState() && FMouseMode == mmPlain) {
        THistShadow shadow;
        DrawHistOverlay(*FOver.Hist, view, FPictArea, FOver.HistAtWhere, {8, 8}, &shadow);
    }
    DrawDateBox(view);
}

void TMacPict::DrawDateBox(TBmpScan& view) {
    // An enabled timer also hides the box, so it stays away during playback and load effects.
    if (FOver.ShowDateFrame == 0 || FMouseMode != mmPlain || FOver.UseOpenGL || PaperState() || !FInfo ||
        FOver.FlameOnlyMode != 0 || (Timer() && Timer()->Enabled()))
        return;
    const TRect box = DateBoxRect(FPictArea, FOver.ShowDateFrame);
    // The tint goes under the text, so it must be drawn first.
    if (DateBoxTinted(ShowDateAlpha)) TintScanRect(view, box, kDateBoxTint, DateBoxTintLevel(ShowDateAlpha));
    QImage image = TDibImage::Writable(*view.Bitmap);
    TCanvas canvas(&image);
    TRect line = DateTextRect(box);
    DrawShadowText(canvas, line, DateText, true, true, 0, ShadowColor, &Font());
}

void TMacPict::SetShowDateFrame(int v) {
    // Normalised before the comparison: a negative value counts as 0, which means no box.
    v = DateFrameValue(std::max(0, v));
    if (v == FOver.ShowDateFrame) return;
    FOver.ShowDateFrame = v;
    RecomposeView();
}

// Frame-only layouts, the frame's level and the panel mode.

void TMacPict::SetFlameOnlyMode(int v) {
    FOver.FlameOnlyMode = v;
    UpdateLayout();
    RecomposeView();
}

void TMacPict::SetFlameAlpha(int v) {
    FFlameAlpha = v;
    Invalidate();
}

void TMacPict::SetUseOpenGL(bool v) {
    if (v == FOver.UseOpenGL) return;
    FOver.UseOpenGL = v;
    if (OnSwitchOpenGL) OnSwitchOpenGL(this);
    // Sets the layout to 3 or back to 0, whatever it was before. OnSwitchOpenGL has already run by
    // then and still saw the old layout.
    SetFlameOnlyMode(v ? 3 : 0);
}

void TMacPict::SetPanelMode(bool v) {
    if (v == FOver.PanelMode) return;
    FOver.PanelMode = v;
    if (OnPanelModeChanged) OnPanelModeChanged(this);
}
