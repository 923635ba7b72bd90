// The printer service on its PDF printer: device values, papers and a job of two pages.
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/services/Printer.h"
#include "platform/vcl/Canvas.h"

namespace {

// Counts the page objects in the raw bytes of the file. The lookahead leaves out "/Type /Pages",
// the node that groups the pages. Latin-1 maps each byte to one character, so binary parts do no
// harm. The count relies on page objects being written uncompressed. A file that cannot be opened
// gives -1, which no expected count equals.
int PdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

// The job file lies in a temporary directory that goes away with the fixture, so no test finds the
// output of another.
class Printing : public ::testing::Test {
protected:
    QString Pdf() const { return dir.filePath("job.pdf"); }
    QTemporaryDir dir;
};

TEST_F(Printing, APdfOfTwoPagesDrawnThroughTheCanvas) {
    // Kept in the build tree to be looked at.
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    const QString pdf = TOVAREL_BINARY_DIR "/screenshots/print-two-pages.pdf";
    // A file left by an earlier run could otherwise satisfy the page count at the end.
    QFile::remove(pdf);
    TQtPrinter printer(pdf.toStdString());
    EXPECT_EQ(printer.Printers(), std::vector<std::string>{"PDF"});
    EXPECT_EQ(printer.PrinterIndex(), 0);
    // Taken before the job starts; the canvas must then cover exactly the printable area, with its
    // origin at the corner of that area and not of the sheet.
    const TPrinterCaps c = printer.Caps();
    printer.BeginDoc("tvrl-test at 261216_061500.jpg");
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 1);
    TCanvas& canvas = printer.Canvas();
    EXPECT_EQ(canvas.DeviceRect(), Rect(0, 0, c.HorzRes, c.VertRes));
    canvas.Brush().SetColor(clBlack);
    canvas.FillRect(Rect(0, 0, c.HorzRes / 2, c.VertRes / 2));
    canvas.TextOut(100, c.VertRes - 200, "page 1");
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.Canvas().Rectangle(10, 10, 500, 500);
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    // The pages are counted only after EndDoc, when the document has been completed.
    EXPECT_EQ(PdfPages(pdf), 2);
}

TEST_F(Printing, DeviceValuesOfTheCurrentPaper) {
    TQtPrinter printer(Pdf().toStdString());
    const TPrinterCaps c = printer.Caps();
    // A4 with margins of 5 mm at 300 dots per inch; the page sizes are whole points.
    EXPECT_EQ(c.DpiX, 300);
    EXPECT_EQ(c.DpiY, 300);
    // 210 mm are 2480.3 dots at 300 per inch, but 595 whole points give 2479.2; the tolerance of 2
    // covers both. The height works the same way: 297 mm are 3507.9 dots and 842 points are
    // 3508.3.
    EXPECT_NEAR(c.PhysWidth, 2480, 2);
    EXPECT_NEAR(c.PhysHeight, 3508, 2);
    // 5 mm / 25.4 * 300 = 59.06 dots.
    EXPECT_NEAR(c.OffsetX, 59, 1);
    EXPECT_NEAR(c.OffsetY, 59, 1);
    EXPECT_NEAR(c.PhysWidth - c.HorzRes - c.OffsetX, c.OffsetX, 1);  // right margin as large
    EXPECT_NEAR(c.PhysHeight - c.VertRes - c.OffsetY, c.OffsetY, 1);
    TPrinterMode m = printer.Mode();
    EXPECT_EQ(m.PaperNumber, 9);  // A4
    EXPECT_EQ(m.Orientation, TPrinterOrientation::Portrait);
    EXPECT_EQ(m.Scale, 100);
    EXPECT_FALSE(m.HasScale);
    EXPECT_EQ(m.DeviceName, "PDF");

    printer.SetOrientation(TPrinterOrientation::Landscape);
    const TPrinterCaps turned = printer.Caps();
    // Turning the sheet must exchange the two sides exactly, so no tolerance is allowed here.
    EXPECT_EQ(turned.PhysWidth, c.PhysHeight);
    EXPECT_EQ(turned.PhysHeight, c.PhysWidth);
    EXPECT_EQ(turned.HorzRes, c.VertRes);
    EXPECT_EQ(printer.Mode().Orientation, TPrinterOrientation::Landscape);
    // Back to portrait first: in landscape the width of A3 would be its long side and the
    // comparison below would fail.
    printer.SetOrientation(TPrinterOrientation::Portrait);
    ASSERT_TRUE(printer.SetPaperNumber(8));             // A3
    EXPECT_EQ(printer.Caps().PhysWidth, c.PhysHeight);  // A3 is as wide as A4 is high
    EXPECT_EQ(printer.Mode().PaperNumber, 8);
    // An unknown number is refused and the paper chosen before stays in force.
    EXPECT_FALSE(printer.SetPaperNumber(4321));
    EXPECT_EQ(printer.Mode().PaperNumber, 8);
}

TEST_F(Printing, PapersAsThreeListsOfOneOrder) {
    TQtPrinter printer(Pdf().toStdString());
    const auto numbers = printer.PaperNumbers();
    const auto names = printer.PaperNames();
    const auto sizes = printer.PaperSizes();
    // An index found in one list is used in the other two below, so unequal lengths must end the
    // test here.
    ASSERT_EQ(numbers.size(), names.size());
    ASSERT_EQ(numbers.size(), sizes.size());
    // Number 1 measures 215.9 by 279.4 mm, which is 8.5 by 11 inches.
    const struct {
        std::uint16_t number;
        TPoint size;  // tenths of a millimetre
    } expected[] = {{9, {2100, 2970}}, {8, {2970, 4200}}, {1, {2159, 2794}}, {13, {1820, 2570}}};
    for (const auto& e : expected) {
        auto it = std::find(numbers.begin(), numbers.end(), e.number);
        ASSERT_NE(it, numbers.end()) << e.number;
        const size_t i = static_cast<size_t>(it - numbers.begin());
        EXPECT_EQ(sizes[i], e.size) << e.number;
        EXPECT_FALSE(names[i].empty());
    }
    // The search cannot miss, because the loop above has already ended the test if number 9 is
    // absent.
    EXPECT_EQ(names[static_cast<size_t>(std::find(numbers.begin(), numbers.end(), 9) - numbers.begin())], "A4");
}

TEST_F(Printing, JobCallsOutOfOrderRaiseAndAnAbortLeavesNoFile) {
    TQtPrinter printer(Pdf().toStdString());
    // Without an open job there is no page to end, to follow or to draw on.
    EXPECT_THROW(printer.NewPage(), EPrinter);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    EXPECT_THROW(printer.Canvas(), EPrinter);
    printer.BeginDoc("job");
    EXPECT_THROW(printer.BeginDoc("again"), EPrinter);
    // While a job runs the printer may not be chosen anew, not even the one already in use.
    EXPECT_THROW(printer.SetPrinterIndex(0), EPrinter);
    // Something is drawn first, so that the abort has to discard a page with content.
    printer.Canvas().FillRect(Rect(0, 0, 10, 10));
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(QFile::exists(Pdf()));
    // The printer is usable again afterwards.
    printer.BeginDoc("job");
    printer.EndDoc();
    EXPECT_EQ(PdfPages(Pdf()), 1);
}

// Only a machine without printers can show this case, so the test is skipped elsewhere. Without a
// file name the printer object works on the system's printers, and with none of them the index is
// -1.
TEST(SystemPrinters, WithoutPrintersNothingCanBePrinted) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printers";
    TQtPrinter printer;
    EXPECT_TRUE(printer.Printers().empty());
    EXPECT_EQ(printer.PrinterIndex(), -1);
    EXPECT_TRUE(printer.PaperNumbers().empty());
    EXPECT_THROW(printer.Caps(), EPrinter);
    EXPECT_THROW(printer.BeginDoc("job"), EPrinter);
    EXPECT_THROW(printer.SetPrinterIndex(0), EPrinter);
}

}  // namespace
