#pragma once
// The paper of the current printer in pixels and millimetres, its division into
// equal parts, and the picture's place on it: laid out on screen, and as a
// print target.
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/DateTime.h"
#include "base/core/Geometry.h"

struct TPaperInfo {
    int HorzRes = 0, VertRes = 0;  // printable area, printer pixels
    double HorzMM = 0, VertMM = 0;
    int PhysWidth = 0, PhysHeight = 0;  // paper, printer pixels
    double PhysWidthMM = 0, PhysHeightMM = 0;
    int DpiX = 0, DpiY = 0;
    int OffsetX = 0, OffsetY = 0;  // unprintable left and top
    int RightOffset = 0, BottomOffset = 0;
    double LeftMM = 0, TopMM = 0, RightMM = 0, BottomMM = 0;
    int Scale = 100;  // percent
    double ScaledHorzMM = 0, ScaledVertMM = 0, ScaledPhysWidthMM = 0, ScaledPhysHeightMM = 0;
    double ScaledLeftMM = 0, ScaledTopMM = 0, ScaledRightMM = 0, ScaledBottomMM = 0;
    double PxPerMMX = 0, PxPerMMY = 0;
    double MMPerPxX = 0, MMPerPxY = 0;
    TRect PaperRect, PrintableRect;
    std::string PaperName, PrinterName;
    uint16_t PaperNumber = 0;
    uint16_t Orientation = 1;
    bool Portrait = true;
    bool Borderless = false;
};

// A paper the printer offers; sizes in tenths of a millimetre.
struct TDefinedPaper {
    uint16_t Number = 0;
    int Width = 0, Height = 0;
    std::string Name;
};

// Derives the millimetres, the margins, the scaled values, the rectangles and
// the flags from the device values already in info (resolution, printable size,
// paper size, offsets, scale, orientation); a resolution of 0 leaves the
// millimetres 0.
void CompletePaperInfo(TPaperInfo& info);

// columns x rows equal parts of the printable area, gapX and gapY millimetres
// apart; the spare pixels go into the gaps. Row by row, left to right.
std::vector<TRect> DividePaper(const TPaperInfo& info, int columns, int rows, double gapXMM, double gapYMM);

// What the canvas takes from the paper.
struct TCanvasPaper {
    TRect PaperRect, PrintableRect;
    bool BorderlessFit = false;
    bool LandscapePaper = false;
};
// Without left, top and right margins the paper counts as its printable area.
TCanvasPaper CanvasPaper(const TPaperInfo& info, bool measuring);

struct TPaperLayout {
    TRect PaperDest;  // the paper on screen
    TRect ImageDest;  // its printable area on screen
    TRect PictDest;   // the picture on screen
    TRect PrintRect;  // the picture on the paper, printer pixels
};
// A w x h picture on the paper shown in area.
TPaperLayout LayoutOnPaper(int w, int h, const TRect& area, const TCanvasPaper& paper);

// Printed lengths the user measured, tenths of a millimetre.
struct TRectBias {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// The print target corrected by the measured lengths; a factor outside 0.5 .. 2
// counts as 1.
TRect BiasedPrintRect(const TRect& printRect, const TRectBias& bias, const TPaperInfo& info);

// The picture turns while printing when its shape differs from the paper's on a
// borderless fit.
bool PrintTurned(int minWindowMode, int pictW, int pictH, bool paperPortrait, bool borderlessFit);
// "tvrl-" (+ "collage-" or "index-"), the file's base name, "at", the time
// stamp, "." and the extension.
std::string PrintJobTitle(int minWindowMode, const std::string& fileName, TDateTime now);
// The blank picture of the paper canvas: 16 pixels high with the paper's shape.
TSize PaperCanvasSize(const TPaperInfo& info);
