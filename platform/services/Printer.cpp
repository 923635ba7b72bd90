/*
 * Prints through QPrinter and QPainter, either on a system printer or into one PDF file. TImpl
 * holds the chosen device and its papers, and Select replaces both when a printer is chosen.
 * BeginDoc opens a painter on the device and lays a canvas over it; NewPage, EndDoc and Abort work
 * on that job, and Printing reports whether the painter exists. Paper and orientation are kept by
 * the device, so they are set after choosing the printer and before BeginDoc, which measures the
 * page.
 */
#include "platform/services/Printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "base/core/Numbers.h"
#include "platform/vcl/Canvas.h"

namespace {

constexpr std::uint16_t kUserPaper = 256;  // a size without a code of its own

// Keeps the code within 16 bits: A4 stays 9, while an id of 0 or one from 65536 up becomes 256.
std::uint16_t PaperNumberOf(const QPageSize& size) {
    const int id = size.windowsId();
    return id > 0 && id < 0x10000 ? static_cast<std::uint16_t>(id) : kUserPaper;
}

int ToInt(double v) { return static_cast<int>(Round(v)); }

}  // namespace

class TQtPrinter::TImpl {
public:
    // With an output file Names stays empty, so Printers, SetPrinterIndex and Mode answer for the
    // single "PDF" themselves.
    explicit TImpl(std::string pdf) : PdfFile(std::move(pdf)) {
        if (!PdfFile.empty()) {
            Index = 0;
            Select();
            return;
        }
        // Read once, here: a printer installed later does not appear in this object's list.
        Names = QPrinterInfo::availablePrinterNames();
        const QString def = QPrinterInfo::defaultPrinterName();
        // indexOf gives -1 when the default printer is not in the list; max turns that into the
        // first printer, which leaves -1 for an empty list.
        Index = Names.isEmpty() ? -1 : std::max(0, static_cast<int>(Names.indexOf(def)));
        Select();
    }

    bool IsPdf() const { return !PdfFile.empty(); }

    // A new device for the printer at Index, on its default paper.
    void Select() {
        if (IsPdf()) {
            Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
            Device->setOutputFormat(QPrinter::PdfFormat);
            Device->setOutputFileName(QString::fromStdString(PdfFile));
            Device->setResolution(300);
            Device->setPageSize(QPageSize(QPageSize::A4));
            Device->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
            Papers = {QPageSize(QPageSize::A3),     QPageSize(QPageSize::A4),    QPageSize(QPageSize::A5),
                      QPageSize(QPageSize::A6),     QPageSize(QPageSize::JisB4), QPageSize(QPageSize::JisB5),
                      QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal), QPageSize(QPageSize::Postcard)};
            return;
        }
        // Without a valid index there is no device, and Need() then raises EPrinter for the calls
        // that depend on one.
        if (Index < 0 || Index >= Names.size()) {
            Device.reset();
            Papers.clear();
            return;
        }
        const QPrinterInfo info = QPrinterInfo::printerInfo(Names[Index]);
        Device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        Papers = info.supportedPageSizes();
    }

    QPrinter& Need() {
        if (!Device) throw EPrinter("Printer selected is not valid");
        return *Device;
    }

    std::string PdfFile;
    QStringList Names;
    int Index = -1;
    // Declared before Painter and Canvas, so it is destroyed after them: a painter must not
    // outlive its device.
    std::unique_ptr<QPrinter> Device;
    QList<QPageSize> Papers;
    std::unique_ptr<QPainter> Painter;
    std::unique_ptr<TCanvas> Canvas;
    int Page = 0;
};

TQtPrinter::TQtPrinter() : FImpl(std::make_unique<TImpl>("")) {}
TQtPrinter::TQtPrinter(const std::string& pdfFile) : FImpl(std::make_unique<TImpl>(pdfFile)) {}

// A job that never reached EndDoc is aborted, not completed.
TQtPrinter::~TQtPrinter() {
    if (Printing()) Abort();
}

std::vector<std::string> TQtPrinter::Printers() {
    if (FImpl->IsPdf()) return {"PDF"};
    std::vector<std::string> out;
    for (const QString& n : FImpl->Names) out.push_back(n.toStdString());
    return out;
}

int TQtPrinter::PrinterIndex() const { return FImpl->Index; }

void TQtPrinter::SetPrinterIndex(int index) {
    // Select destroys the old device, which an active painter still draws on.
    if (Printing()) throw EPrinter("Cannot change printers while printing");
    const int count = FImpl->IsPdf() ? 1 : static_cast<int>(FImpl->Names.size());
    if (index < 0 || index >= count) throw EPrinter("Printer index out of range");
    FImpl->Index = index;
    // Runs for an unchanged index too, so paper and orientation go back to the defaults of a new
    // device.
    FImpl->Select();
}

std::vector<std::uint16_t> TQtPrinter::PaperNumbers() {
    std::vector<std::uint16_t> out;
    for (const QPageSize& p : FImpl->Papers) out.push_back(PaperNumberOf(p));
    return out;
}

std::vector<std::string> TQtPrinter::PaperNames() {
    std::vector<std::string> out;
    for (const QPageSize& p : FImpl->Papers) out.push_back(p.name().toStdString());
    return out;
}

std::vector<TPoint> TQtPrinter::PaperSizes() {
    std::vector<TPoint> out;
    for (const QPageSize& p : FImpl->Papers) {
        const QSizeF mm = p.size(QPageSize::Millimeter);
        // A4, 210 x 297 mm, gives 2100 x 2970.
        out.push_back(Point(ToInt(mm.width() * 10), ToInt(mm.height() * 10)));
    }
    return out;
}

TPrinterCaps TQtPrinter::Caps() {
    QPrinter& d = FImpl->Need();
    const QRectF paper = d.paperRect(QPrinter::DevicePixel);
    const QRectF page = d.pageRect(QPrinter::DevicePixel);
    TPrinterCaps c;
    c.DpiX = d.logicalDpiX();
    c.DpiY = d.logicalDpiY();
    c.PhysWidth = ToInt(paper.width());
    c.PhysHeight = ToInt(paper.height());
    // The distance from the paper's edge to the printable area: a margin of 5 mm at 300 dots per
    // inch comes to about 59 pixels.
    c.OffsetX = ToInt(page.left() - paper.left());
    c.OffsetY = ToInt(page.top() - paper.top());
    c.HorzRes = ToInt(page.width());
    c.VertRes = ToInt(page.height());
    return c;
}

TPrinterMode TQtPrinter::Mode() {
    QPrinter& d = FImpl->Need();
    // HasScale and Scale keep their defaults, false and 100; the device is not asked for them.
    TPrinterMode m;
    m.PaperNumber = PaperNumberOf(d.pageLayout().pageSize());
    m.Orientation = d.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::Landscape
                                                                           : TPrinterOrientation::Portrait;
    m.DeviceName = FImpl->IsPdf() ? "PDF" : d.printerName().toStdString();
    m.DriverName = FImpl->IsPdf() ? "PDF" : QPrinterInfo::printerInfo(d.printerName()).makeAndModel().toStdString();
    return m;
}

bool TQtPrinter::SetPaperNumber(std::uint16_t number) {
    QPrinter& d = FImpl->Need();
    // The first paper with the code is taken, so 256, which several papers can share, selects the
    // first of them. The result is also false when the device refuses the size.
    for (const QPageSize& p : FImpl->Papers)
        if (PaperNumberOf(p) == number) return d.setPageSize(p);
    return false;
}

void TQtPrinter::SetOrientation(TPrinterOrientation o) {
    FImpl->Need().setPageOrientation(o == TPrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
}

void TQtPrinter::BeginDoc(const std::string& title) {
    if (Printing()) throw EPrinter("Printing in progress");
    QPrinter& d = FImpl->Need();
    d.setDocName(QString::fromStdString(title));
    // Held locally until begin() succeeds, so a refused start leaves Printing() false and BeginDoc
    // can be tried again.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&d)) throw EPrinter("Printer selected is not valid");
    const TPrinterCaps c = Caps();
    FImpl->Painter = std::move(painter);
    FImpl->Canvas = std::make_unique<TCanvas>();
    // The rectangle is measured once per job and starts at 0, 0, because the painter's origin is
    // already the corner of the printable area.
    FImpl->Canvas->AttachPainter(FImpl->Painter.get(), QRect(0, 0, c.HorzRes, c.VertRes));
    FImpl->Page = 1;
}

void TQtPrinter::NewPage() {
    if (!Printing()) throw EPrinter("Printer is not printing");
    // Device needs no check: a running job proves that there is one, as SetPrinterIndex refuses to
    // change it meanwhile. On failure the page number stays as it was.
    if (!FImpl->Device->newPage()) throw EPrinter("Cannot start a new page");
    ++FImpl->Page;
}

void TQtPrinter::EndDoc() {
    if (!Printing()) throw EPrinter("Printer is not printing");
    // The canvas lets go of the painter before the painter ends, so it does not keep a pointer to
    // a deleted one. References obtained from Canvas() end with the next line.
    FImpl->Canvas->AttachPainter(nullptr, QRect());
    FImpl->Canvas.reset();
    const bool ok = FImpl->Painter->end();
    FImpl->Painter.reset();
    FImpl->Page = 0;
    // Raised only after the job's state is cleared, so a failed job does not block the next
    // BeginDoc.
    if (!ok) throw EPrinter("The print job failed");
}

void TQtPrinter::Abort() {
    // Unlike EndDoc, a call without a job is allowed and does nothing.
    if (!Printing()) return;
    FImpl->Canvas->AttachPainter(nullptr, QRect());
    FImpl->Canvas.reset();
    // Comes before the painter's end(), which would otherwise finish the job normally.
    FImpl->Device->abort();
    FImpl->Painter->end();
    FImpl->Painter.reset();
    FImpl->Page = 0;
    // An aborted file job leaves no half file behind.
    if (FImpl->IsPdf()) QFile::remove(QString::fromStdString(FImpl->PdfFile));
}

bool TQtPrinter::Printing() const { return FImpl->Painter != nullptr; }
int TQtPrinter::PageNumber() const { return FImpl->Page; }

TCanvas& TQtPrinter::Canvas() {
    if (!FImpl->Canvas) throw EPrinter("Printer is not printing");
    return *FImpl->Canvas;
}

TServiceSlot<IPrinter>& PrinterService() {
    static TServiceSlot<IPrinter> slot([] { return std::make_unique<TQtPrinter>(); });
    return slot;
}

IPrinter& Printer() { return PrinterService().Get(); }
