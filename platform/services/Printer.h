#pragma once
// The current printer: its papers, its device values and print jobs drawn through a canvas,
// behind an interface that tests replace (a PDF printer).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/core/Errors.h"
#include "base/core/Geometry.h"
#include "platform/services/ServiceSlot.h"

class TCanvas;

class EPrinter : public ETovarelError {
public:
    explicit EPrinter(const std::string& msg) : ETovarelError(msg) {}
};

// The device values of the current printer and paper, in printer pixels.
struct TPrinterCaps {
    int DpiX = 0, DpiY = 0;             // dots per inch
    int HorzRes = 0, VertRes = 0;       // printable width and height
    int PhysWidth = 0, PhysHeight = 0;  // paper width and height
    int OffsetX = 0, OffsetY = 0;       // unprintable left and top margins
};

enum class TPrinterOrientation : std::uint16_t { Portrait = 1, Landscape = 2 };

// The job settings of the current printer.
struct TPrinterMode {
    bool HasScale = false;          // the driver keeps a scale of its own
    int Scale = 100;                // percent
    std::uint16_t PaperNumber = 0;  // the paper code (9 A4, 1 Letter, ...); 256 for a size of its own
    TPrinterOrientation Orientation = TPrinterOrientation::Portrait;
    std::string DeviceName, DriverName;
};

class IPrinter {
public:
    virtual ~IPrinter() = default;
    // The printers that can be chosen; -1 as the index when there is none.
    virtual std::vector<std::string> Printers() = 0;
    virtual int PrinterIndex() const = 0;
    virtual void SetPrinterIndex(int index) = 0;

    // The papers of the current printer, three lists of one order: codes, names and sizes in
    // tenths of a millimetre (X width, Y height, portrait).
    virtual std::vector<std::uint16_t> PaperNumbers() = 0;
    virtual std::vector<std::string> PaperNames() = 0;
    virtual std::vector<TPoint> PaperSizes() = 0;
    virtual TPrinterCaps Caps() = 0;
    virtual TPrinterMode Mode() = 0;
    // False for a code that the printer does not know.
    virtual bool SetPaperNumber(std::uint16_t number) = 0;
    virtual void SetOrientation(TPrinterOrientation o) = 0;

    // A job. BeginDoc raises EPrinter when nothing can be printed. The canvas is valid until
    // EndDoc or Abort; its origin is the top-left corner of the printable area, one unit a printer pixel.
    virtual void BeginDoc(const std::string& title) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    virtual int PageNumber() const = 0;  // from 1 while printing
    virtual TCanvas& Canvas() = 0;
};

// Qt PrintSupport. With an output file it is one printer "PDF" that writes that file: 300 dots
// per inch, margins of 5 mm, the common paper sizes; else the system's printers.
class TQtPrinter : public IPrinter {
public:
    TQtPrinter();
    explicit TQtPrinter(const std::string& pdfFile);
    ~TQtPrinter() override;
    std::vector<std::string> Printers() override;
    int PrinterIndex() const override;
    void SetPrinterIndex(int index) override;
    std::vector<std::uint16_t> PaperNumbers() override;
    std::vector<std::string> PaperNames() override;
    std::vector<TPoint> PaperSizes() override;
    TPrinterCaps Caps() override;
    TPrinterMode Mode() override;
    bool SetPaperNumber(std::uint16_t number) override;
    void SetOrientation(TPrinterOrientation o) override;
    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override;
    int PageNumber() const override;
    TCanvas& Canvas() override;

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};

TServiceSlot<IPrinter>& PrinterService();
// The class library's current printer: the printer of the service in use.
IPrinter& Printer();
