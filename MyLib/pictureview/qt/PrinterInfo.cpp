/*
 * Reads the current printer's capabilities, mode and papers through IPrinter into a TPrinterInfo,
 * and draws a ruler or a scan onto a canvas. ReadPrinterList stores the printer names first and
 * then calls RefreshPaperInfo, which needs them to look up the current printer's name.
 * RefreshPaperInfo in turn reads the metrics and the papers, and matches the paper number of the
 * one against the list of the other. PrintPictureJob is separate: it takes a finished paper record
 * and wraps one document around the drawing.
 */
#include "pictureview/qt/PrinterInfo.h"

#include <cmath>

#include "base/core/Format.h"
#include "imaging/qt/ScanCanvas.h"
#include "platform/vcl/Canvas.h"

TPaperNumbers GetPaperNumbers(IPrinter& printer) {
    std::vector<uint16_t> numbers = printer.PaperNumbers();
    if (numbers.empty()) throw EPrinter("GetPaperNumbers: Cannot get nPapers");
    return numbers;
}

TPaperNames GetPaperNames(IPrinter& printer) {
    std::vector<std::string> names = printer.PaperNames();
    if (names.empty()) throw EPrinter("GetPaperNames: Cannot Get nPapers");
    return names;
}

TPaperSizes GetPaperSizes(IPrinter& printer) {
    std::vector<TPoint> sizes = printer.PaperSizes();
    if (sizes.empty()) throw EPrinter("GetPaperSizes: Cannot get nPapers");
    return sizes;
}

// The old list goes before the queries, so a query that throws leaves Papers empty. The numbers
// set the length: with 3 numbers and 2 names the third paper gets an empty name, and missing sizes
// become 0 x 0.
void ReadPaperList(TPrinterInfo& info, IPrinter& printer) {
    info.Papers.clear();
    const TPaperNumbers numbers = GetPaperNumbers(printer);
    const TPaperNames names = GetPaperNames(printer);
    const TPaperSizes sizes = GetPaperSizes(printer);
    for (size_t i = 0; i < numbers.size(); ++i)
        info.Papers.push_back({numbers[i], i < sizes.size() ? sizes[i].X : 0, i < sizes.size() ? sizes[i].Y : 0,
                               i < names.size() ? names[i] : std::string()});
}

bool ReadPaperMetrics(TPrinterInfo& info, IPrinter& printer) {
    try {
        // Caps and mode are both fetched before PInfo is touched, so a throw from either leaves
        // the earlier values whole.
        const TPrinterCaps caps = printer.Caps();
        const TPrinterMode mode = printer.Mode();
        TPaperInfo& p = info.PInfo;
        p.DpiX = caps.DpiX, p.DpiY = caps.DpiY;
        p.HorzRes = caps.HorzRes, p.VertRes = caps.VertRes;
        p.PhysWidth = caps.PhysWidth, p.PhysHeight = caps.PhysHeight;
        p.OffsetX = caps.OffsetX, p.OffsetY = caps.OffsetY;
        p.Scale = mode.HasScale ? mode.Scale : 100;
        p.PaperNumber = mode.PaperNumber;
        p.Orientation = static_cast<uint16_t>(mode.Orientation);
        CompletePaperInfo(p);
        info.DeviceName = mode.DeviceName;
        info.DriverName = mode.DriverName;
        return true;
    } catch (...) {
        return false;
    }
}

void RefreshPaperInfo(TPrinterInfo& info, IPrinter& printer) {
    ReadPaperMetrics(info, printer);
    ReadPaperList(info, printer);
    const int index = printer.PrinterIndex();
    info.PInfo.PrinterName =
        index >= 0 && index < static_cast<int>(info.PrinterNames.size()) ? info.PrinterNames[index] : std::string();
    // Cleared first so that a number missing from the list gives an empty name. The loop has no
    // break: if a number occurs twice, the later name wins.
    info.PInfo.PaperName.clear();
    for (const TDefinedPaper& paper : info.Papers)
        if (paper.Number == info.PInfo.PaperNumber) info.PInfo.PaperName = paper.Name;
}

void ReadPrinterList(TPrinterInfo& info, IPrinter& printer) {
    try {
        info.PrinterNames = printer.Printers();
        info.PrinterCount = static_cast<int>(info.PrinterNames.size());
        RefreshPaperInfo(info, printer);
    } catch (...) {
        // An empty paper list also ends here, because its EPrinter passes through
        // RefreshPaperInfo. Papers and PInfo are not reset.
        info.PrinterNames.clear();
        info.PrinterCount = 0;
    }
}

void DrawRuler(TCanvas& canvas, const TRect& rect, double heightMM, double widthMM, bool onPrinter) {
    // Keeps the two divisions below from dividing by zero.
    if (heightMM <= 0 || widthMM <= 0) return;
    const double pxX = rect.Width() / widthMM, pxY = rect.Height() / heightMM;
    const int every = onPrinter ? 10 : 20;
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(rect);
    // Points on the ruler's own scale, so that the printer's resolution does not
    // shrink them.
    const double points = onPrinter ? 5 : 8;
    // Points become millimetres (x 25.4 / 72) and then pixels. At 10 pixels a millimetre, 5 points
    // give 17.6, rounded to 18. The negative sign asks for character height rather than cell
    // height.
    canvas.Font().SetHeight(-static_cast<int>(std::lround(points * 25.4 / 72 * pxY)));
    canvas.Font().SetColor(0x0000FF);
    const int cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
    // Tick lengths in millimetres: 2 at each ten, 1.5 at each five, 1 otherwise.
    auto length = [](int tick) { return tick % 10 == 0 ? 2.0 : tick % 5 == 0 ? 1.5 : 1.0; };
    for (int tick = 0; tick <= static_cast<int>(widthMM); ++tick) {
        // Worked out from the tick number each time, so rounding errors do not add up along the
        // ruler.
        const int x = rect.Left + static_cast<int>(std::lround(tick * pxX));
        canvas.MoveTo(x, cy);
        // Ticks on the horizontal line run vertically, hence pxY here and pxX in the other loop.
        canvas.LineTo(x, cy - static_cast<int>(std::lround(length(tick) * pxY)));
        // The label counts tenths of a millimetre: tick 20 reads 200.
        if (tick % every == 0 && tick > 0) canvas.TextOut(x + 2, cy + 2, DFormat("%d", tick / 10 * 100));
    }
    for (int tick = 0; tick <= static_cast<int>(heightMM); ++tick) {
        const int y = rect.Top + static_cast<int>(std::lround(tick * pxY));
        canvas.MoveTo(cx, y);
        canvas.LineTo(cx + static_cast<int>(std::lround(length(tick) * pxX)), y);
        if (tick % every == 0 && tick > 0) canvas.TextOut(cx + 2, y + 2, DFormat("%d", tick / 10 * 100));
    }
    canvas.MoveTo(rect.Left, cy);
    canvas.LineTo(rect.Right, cy);
    canvas.MoveTo(cx, rect.Top);
    canvas.LineTo(cx, rect.Bottom);
    canvas.Brush().SetStyle(bsSolid);
}

// BeginDoc and EndDoc stand outside the try block, so Abort answers failures of the drawing alone.
void PrintPictureJob(IPrinter& printer, const TPaperInfo& paper, const TBmpScan& picture, const TPrintJob& job) {
    printer.BeginDoc(job.Title);
    try {
        TCanvas& canvas = printer.Canvas();
        // The job's canvas starts at the printable area's corner.
        auto onPage = [&paper](const TRect& r) {
            return ShiftedRect(r, -paper.PrintableRect.Left, -paper.PrintableRect.Top);
        };
        // Without a picture the job takes the Prn_Frame branch whatever its Type, and the document
        // stays empty.
        switch (job.WithPicture ? job.Type : Prn_Frame) {
        case Prn_NoBias:
            DrawScanSmooth(picture, canvas, onPage(job.Target), false, job.Turned, true);
            break;
        case Prn_Bias:
            DrawScanSmooth(picture, canvas, onPage(job.CorrectedTarget), false, job.Turned, true);
            break;
        case Prn_Measure:
            DrawRuler(canvas, onPage(paper.PrintableRect), paper.VertMM, paper.HorzMM, true);
            break;
        case Prn_Frame:
            break;  // no tile size is ever set; an empty document draws nothing either
        }
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}
