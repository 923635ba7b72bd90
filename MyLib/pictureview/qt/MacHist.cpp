/*
 * Draws a stored histogram bitmap stretched over the control, or a white box with the caption
 * until there is one. A change of type, direction or on state counts again through Remake, so
 * Paint never counts anything itself.
 */
#include "pictureview/qt/MacHist.h"

#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/DibImage.h"

namespace {
constexpr int kPanelWidth = 256, kPanelHeight = 200;
}

TMacHist::TMacHist(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 100, 100); }

void TMacHist::Remake() {
    // Without a source the former histogram is kept, and only a repaint is asked for.
    if (SourceScan)
        UpdateHistGram(FHist, *SourceScan, FHistOn, FColorWhite, FColorBg, FVertical, kPanelHeight, kPanelWidth,
                       FHistType);
    Invalidate();
}

void TMacHist::SetHistType(THistGramType t) {
    if (t == FHistType) return;
    FHistType = t;
    Remake();
}

void TMacHist::SetVertical(bool v) {
    if (v == FVertical) return;
    FVertical = v;
    Remake();
}

void TMacHist::SetHistOn(bool on) {
    if (on == FHistOn) return;
    FHistOn = on;
    Remake();
}

void TMacHist::Paint() {
    TCanvas& c = Canvas();
    if (FHist && FHist->Bitmap.Bitmap) {
        const TDibImage image(*FHist->Bitmap.Bitmap);
        c.DrawImage(ClientRect(), image.Image(), FHist->Bitmap.Bounds);
        return;
    }
    DrawRectOutlineText(c, ClientRect(), clWhite, clBlack, Caption());
}
