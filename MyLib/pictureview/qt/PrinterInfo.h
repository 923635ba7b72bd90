#pragma once
// The current printer's papers and values read into the paper records, the
// millimetre ruler, and a picture's print job.
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/core/BmpScan.h"
#include "pictureview/core/PaperInfo.h"
#include "platform/services/Printer.h"

class TCanvas;

struct TPrinterInfo {
    int PrinterCount = 0;
    std::vector<std::string> PrinterNames;
    std::vector<TDefinedPaper> Papers;
    TPaperInfo PInfo;
    std::string DeviceName, DriverName;
};

// The papers of the current printer; an empty list raises EPrinter.
// The printer's paper codes, their names (64 characters at most) and their sizes.
using TPaperNumbers = std::vector<uint16_t>;
using TPaperNames = std::vector<std::string>;
using TPaperSizes = std::vector<TPoint>;
TPaperNumbers GetPaperNumbers(IPrinter& printer);
TPaperNames GetPaperNames(IPrinter& printer);
TPaperSizes GetPaperSizes(IPrinter& printer);

void ReadPaperList(TPrinterInfo& info, IPrinter& printer);
// False when the printer cannot tell.
bool ReadPaperMetrics(TPrinterInfo& info, IPrinter& printer);
// The printers and the current one's papers; no printers when any of it fails.
void ReadPrinterList(TPrinterInfo& info, IPrinter& printer);
void RefreshPaperInfo(TPrinterInfo& info, IPrinter& printer);

// The millimetre ruler over rect: a tick a millimetre along both centre lines,
// labels in red.
void DrawRuler(TCanvas& canvas, const TRect& rect, double heightMM, double widthMM, bool onPrinter);

enum TFitPrintType { Prn_NoBias, Prn_Bias, Prn_Measure, Prn_Frame };

struct TPrintJob {
    std::string Title;
    TFitPrintType Type = Prn_NoBias;
    TRect Target;           // Prn_NoBias, paper pixels
    TRect CorrectedTarget;  // Prn_Bias, paper pixels
    bool Turned = false;
    bool WithPicture = true;  // false: an empty document
};
// One document: the picture drawn smoothly into its target, or the ruler over
// the printable area. A failure aborts the document and is raised again.
void PrintPictureJob(IPrinter& printer, const TPaperInfo& paper, const TBmpScan& picture, const TPrintJob& job);
