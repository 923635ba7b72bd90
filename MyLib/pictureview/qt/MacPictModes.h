#pragma once
// The state of the canvas's paper states and printing, its area playback, its
// mask, the blinking of its highlights and its overlays. The canvas keeps one
// of each; the members working on them live in MacPictPaper.cpp,
// MacPictPlayback.cpp and MacPictOverlays.cpp.
#include <functional>
#include <memory>
#include <vector>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"
#include "pictureview/core/AreaPlayback.h"
#include "pictureview/core/CanvasZoom.h"
#include "pictureview/core/EffectTypes.h"
#include "pictureview/core/HistGram.h"
#include "pictureview/core/PaperInfo.h"
#include "pictureview/qt/PrinterInfo.h"
#include "platform/vcl/Timers.h"

struct TPictPaperState {
    int MinWindowMode = 0;  // 0 picture, 1 free collage, 2 fixed collage, 3 index print
    TFitPrintType FitPrintType = Prn_NoBias;
    TRectBias FitPaperBias;
    TFlameSpace FitPrintMargin;
    bool DivPaperEnabled = false;
    int DivXNum = 2, DivYNum = 2;
    double DivXMMMargin = 0, DivYMMMargin = 0;
    bool NotShowDotLine = false;
    bool PrintSkined = false;
    bool PrintersRead = false;
    bool HasPrinters = false;
    TPrinterInfo Printer;
    TCanvasPaper Paper;
    TPaperLayout Layout;           // PaperDest, ImageDest, PictDest and PrintRect
    std::vector<TRect> DivRects;   // printer pixels
    std::vector<TRect> DivScreen;  // their places in the view
    std::unique_ptr<TDibBitmap> BlankView;
    std::unique_ptr<TDibBitmap> SkinBuffer;
};

struct TPictPlayState {
    bool Playing = false;
    int FrameNo = 0;
    int LastStep = -1, LastIndex = -1;
    bool SourcePrepared = false;
    // The load effects of a timer started from outside.
    int ZoomerFrame = 0;
    int FadeLevel = 0;
    // A tick runs pending messages; a tick arriving meanwhile is skipped and a
    // stop of the timer waits until the tick is over.
    bool InTick = false;
    bool StopAfterTick = false;
    // A masked frame is drawn here first; the mask at its size.
    std::unique_ptr<TDibBitmap> MaskBuffer;
    TBmpScan FrameMask;
};

struct TPictOverlayState {
    std::unique_ptr<TDibBitmap> MaskSource;  // 24-bit copy of the mask picture
    TBmpScan MaskScan;                       // 8-bit, the picture's size, owned
    bool ClipHighLight = false;
    TBmpScan HighCopy;                    // the shown picture before its highlights were marked, owned
    std::unique_ptr<TDibBitmap> AltView;  // the view composed from the unmarked picture
    std::unique_ptr<TTimer> BlinkTimer;
    bool BlinkAlternate = false;  // the alternate view is on the control
    bool BlinkPaused = false;
    int HighCount = 0, BlackCount = 0;
    bool HistGramOn = false;
    THistGramType HistGramType = CHT_NONE;
    THistAtWhere HistAtWhere = CHT_TOPLEFT;
    bool HistVertical = false;
    int HistSize = 1;
    int HistWidth = 180, HistHeight = 120;
    std::unique_ptr<THistGram> Hist;
    int ShowDateFrame = 0;
    int FlameOnlyMode = 0;
    bool UseOpenGL = false;
    bool PanelMode = false;
};
