/*
 * Turns raw printer measurements into millimetres, margins and rectangles, then uses them to place
 * pictures on the paper. CompletePaperInfo has to run first, since DividePaper, CanvasPaper and
 * BiasedPrintRect read the values it derives. CanvasPaper picks the rectangles that LayoutOnPaper
 * maps between screen and printer pixels, and BiasedPrintRect can then correct such a target by
 * measured lengths. The remaining functions settle turning, the job title and the shape of the
 * blank canvas.
 */
#include "pictureview/core/PaperInfo.h"

#include <cmath>
#include <filesystem>

#include "base/core/Dates.h"
#include "base/core/FitRects.h"
#include "base/core/Numbers.h"

namespace {

// 600 pixels at 300 dpi are 2 inches, or 50.8 mm.
double ToMM(int pixels, int dpi) { return dpi > 0 ? pixels / static_cast<double>(dpi) * 25.4 : 0; }

// Equal parts of one side: their size and the gap between them, in pixels.
void DivideSide(int pixels, double mmPerPx, double pxPerMM, int parts, double gapMM, int& size, int& gap) {
    parts = std::max(1, parts);
    // The size is rounded down and the gap is then recomputed from the pixels left over. With 1000
    // pixels at 10 per mm, 4 parts and 5 mm gaps, a part is (100 - 15) / 4 * 10 = 212.5, so 212,
    // and the gap is (1000 - 848) / 3 = 50. The last 2 pixels stay unused at the far edge.
    size = static_cast<int>(std::floor(((pixels * mmPerPx) - gapMM * (parts - 1)) / parts * pxPerMM));
    gap = parts > 1 ? (pixels - size * parts) / (parts - 1) : 0;
}

}  // namespace

void CompletePaperInfo(TPaperInfo& info) {
    info.HorzMM = ToMM(info.HorzRes, info.DpiX);
    info.VertMM = ToMM(info.VertRes, info.DpiY);
    info.PhysWidthMM = ToMM(info.PhysWidth, info.DpiX);
    info.PhysHeightMM = ToMM(info.PhysHeight, info.DpiY);
    // The device values give only the left and top offsets; the other margins are what remains.
    // Paper 2480 wide with 2400 printable and an offset of 30 leaves 50 on the right. This must
    // precede RightMM and BottomMM.
    info.RightOffset = info.PhysWidth - info.HorzRes - info.OffsetX;
    info.BottomOffset = info.PhysHeight - info.VertRes - info.OffsetY;
    info.LeftMM = ToMM(info.OffsetX, info.DpiX);
    info.TopMM = ToMM(info.OffsetY, info.DpiY);
    info.RightMM = ToMM(info.RightOffset, info.DpiX);
    info.BottomMM = ToMM(info.BottomOffset, info.DpiY);
    const double k = info.Scale / 100.0;
    info.ScaledHorzMM = info.HorzMM * k;
    info.ScaledVertMM = info.VertMM * k;
    info.ScaledPhysWidthMM = info.PhysWidthMM * k;
    info.ScaledPhysHeightMM = info.PhysHeightMM * k;
    info.ScaledLeftMM = info.LeftMM * k;
    info.ScaledTopMM = info.TopMM * k;
    info.ScaledRightMM = info.RightMM * k;
    info.ScaledBottomMM = info.BottomMM * k;
    info.PxPerMMX = info.DpiX / 25.4;
    info.PxPerMMY = info.DpiY / 25.4;
    // Unlike the pixels per millimetre above, these divide by the resolution and need the guard
    // against 0.
    info.MMPerPxX = info.DpiX > 0 ? 25.4 / info.DpiX : 0;
    info.MMPerPxY = info.DpiY > 0 ? 25.4 / info.DpiY : 0;
    info.PaperRect = {0, 0, info.PhysWidth, info.PhysHeight};
    info.PrintableRect = {info.OffsetX, info.OffsetY, info.OffsetX + info.HorzRes, info.OffsetY + info.VertRes};
    info.Portrait = info.Orientation == 1;
    info.Borderless = info.PrintableRect == info.PaperRect;
}

std::vector<TRect> DividePaper(const TPaperInfo& info, int columns, int rows, double gapXMM, double gapYMM) {
    // DivideSide limits its own copy of the count; the limits are repeated here because the
    // reserve and the loops use these values.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    int w, gapX, h, gapY;
    DivideSide(info.HorzRes, info.MMPerPxX, info.PxPerMMX, columns, gapXMM, w, gapX);
    DivideSide(info.VertRes, info.MMPerPxY, info.PxPerMMY, rows, gapYMM, h, gapY);
    std::vector<TRect> parts;
    parts.reserve(static_cast<size_t>(columns * rows));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const int x = info.PrintableRect.Left + j * (w + gapX);
            const int y = info.PrintableRect.Top + i * (h + gapY);
            parts.push_back({x, y, x + w, y + h});
        }
    return parts;
}

TCanvasPaper CanvasPaper(const TPaperInfo& info, bool measuring) {
    TCanvasPaper p;
    p.PaperRect = info.LeftMM == 0 && info.TopMM == 0 && info.RightMM == 0 ? info.PrintableRect : info.PaperRect;
    p.PrintableRect = info.PrintableRect;
    // A bottom margin alone does not stop the two rectangles from being equal, so such a paper
    // still counts as a borderless fit unless measuring.
    p.BorderlessFit = p.PaperRect == p.PrintableRect && !measuring;
    p.LandscapePaper = p.PrintableRect.Width() > p.PrintableRect.Height();
    return p;
}

TPaperLayout LayoutOnPaper(int w, int h, const TRect& area, const TCanvasPaper& paper) {
    TPaperLayout l;
    // Each step needs the one before: the paper is fitted into the area, its printable part is
    // mapped along, the picture is fitted into that, and its place is mapped back to printer
    // pixels. If a paper 2000 wide shows 500 wide from x = 0, a picture edge at 50 prints at 200.
    l.PaperDest = FitRectInRectShrinkOnly(paper.PaperRect, area);
    l.ImageDest = MapRect(paper.PrintableRect, paper.PaperRect, l.PaperDest);
    l.PictDest = FitBoxInRect(w, h, l.ImageDest);
    l.PrintRect = MapRect(l.PictDest, l.PaperDest, paper.PaperRect);
    return l;
}

TRect BiasedPrintRect(const TRect& printRect, const TRectBias& bias, const TPaperInfo& info) {
    auto factor = [](int from, int to, double mm) {
        // Tenths of a millimetre over the expected length: 50 to 1950 on a printable width of 200
        // mm gives 190 / 200 = 0.95. Bias values left at 0 give 0, which falls out of range and
        // counts as 1.
        const double f = mm > 0 ? (to - from) / 10.0 / mm : 1;
        return f < 0.5 || f > 2 ? 1.0 : f;
    };
    const double fx = factor(bias.Left, bias.Right, info.HorzMM);
    const double fy = factor(bias.Top, bias.Bottom, info.VertMM);
    // With both factors at 1 the Left and Top offsets are ignored too.
    if (fx == 1 && fy == 1) return printRect;
    const double dx = fx * bias.Left * info.PxPerMMX / 10;
    const double dy = fy * bias.Top * info.PxPerMMY / 10;
    auto x = [&](int v) { return static_cast<int32_t>(Round(v * fx + dx)); };
    auto y = [&](int v) { return static_cast<int32_t>(Round(v * fy + dy)); };
    return {x(printRect.Left), y(printRect.Top), x(printRect.Right), y(printRect.Bottom)};
}

bool PrintTurned(int minWindowMode, int pictW, int pictH, bool paperPortrait, bool borderlessFit) {
    // A square picture counts as upright, so it turns only on landscape paper.
    return minWindowMode == 0 && (pictH >= pictW) != paperPortrait && borderlessFit;
}

std::string PrintJobTitle(int minWindowMode, const std::string& fileName, TDateTime now) {
    const char* prefix = minWindowMode == 0 ? "tvrl-" : minWindowMode == 3 ? "tvrl-index-" : "tvrl-collage-";
    const std::filesystem::path path(fileName);
    std::string ext = path.extension().string();
    // The dot is dropped because the title adds its own; a name without an extension therefore
    // ends in a dot.
    if (!ext.empty()) ext.erase(0, 1);
    return prefix + path.stem().string() + "at" + DateTimeStampText(now) + "." + ext;
}

TSize PaperCanvasSize(const TPaperInfo& info) {
    // The fallback also avoids dividing by a zero height. Paper of 2100 x 2970 gives 11 x 16.
    if (info.PhysWidth <= 0 || info.PhysHeight <= 0) return {16, 16};
    return {static_cast<int32_t>(Round(info.PhysWidth / static_cast<double>(info.PhysHeight) * 16)), 16};
}
