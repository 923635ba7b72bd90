// A fixture picture and the measuring ruler printed to the PDF printer, the
// pages rendered back with pdftoppm and probed. The files stay in the build
// tree to be looked at.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "../TestScans.h"
#include "PdfProbe.h"
#include "pictureview/qt/PrinterInfo.h"

namespace {

using namespace pdfprobe;

class PrintTest : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp also keeps the test body from running, so a machine without the tools
    // reports a skip and not a failure.
    void SetUp() override {
        if (!HaveTools()) GTEST_SKIP() << "poppler-utils are missing";
    }
    TPrinterInfo ReadInfo(IPrinter& printer) {
        TPrinterInfo info;
        ReadPrinterList(info, printer);
        return info;
    }
};

// Sizes come in two units: PhysWidthMM is in millimetres (210), while a paper's Width is in tenths
// of a millimetre (2100), so the tolerance of 2 is 0.2 mm. One matching A4 record among the papers
// is enough.
TEST_F(PrintTest, PaperRecordsComeFromThePrinter) {
    TQtPrinter printer((OutDir() + "/print-unused.pdf").toStdString());
    const TPrinterInfo info = ReadInfo(printer);
    EXPECT_EQ(info.PrinterCount, 1);
    EXPECT_EQ(info.PInfo.PrinterName, "PDF");
    EXPECT_EQ(info.PInfo.PaperNumber, 9);
    EXPECT_FALSE(info.PInfo.PaperName.empty());
    EXPECT_NEAR(info.PInfo.PhysWidthMM, 210, 0.5);
    EXPECT_NEAR(info.PInfo.LeftMM, 5, 0.2);
    EXPECT_FALSE(info.Papers.empty());
    bool a4 = false;
    for (const TDefinedPaper& p : info.Papers) a4 |= p.Number == 9 && std::abs(p.Width - 2100) <= 2;
    EXPECT_TRUE(a4);
}

// A printer that tells nothing about its papers and fails to give its values.
class TSilentPrinter : public TQtPrinter {
public:
    using TQtPrinter::TQtPrinter;
    // The empty lists make the three paper queries throw, and the throwing Caps() makes reading
    // the metrics fail.
    std::vector<uint16_t> PaperNumbers() override { return {}; }
    std::vector<std::string> PaperNames() override { return {}; }
    std::vector<TPoint> PaperSizes() override { return {}; }
    TPrinterCaps Caps() override { throw EPrinter("no device"); }
};

TEST_F(PrintTest, PrinterWithoutPaperInformation) {
    TSilentPrinter printer((OutDir() + "/print-unused.pdf").toStdString());
    // Returns the text of the EPrinter the query throws, or an empty string when it throws
    // nothing, so a query that wrongly succeeds fails the comparison. The texts must match to the
    // letter, including the capital in "Cannot Get".
    auto message = [](auto query) {
        try {
            query();
        } catch (const EPrinter& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message([&] { GetPaperNumbers(printer); }), "GetPaperNumbers: Cannot get nPapers");
    EXPECT_EQ(message([&] { GetPaperNames(printer); }), "GetPaperNames: Cannot Get nPapers");
    EXPECT_EQ(message([&] { GetPaperSizes(printer); }), "GetPaperSizes: Cannot get nPapers");
    // Unlike the queries above, these two must not let the exception out: one returns false, and
    // the other leaves a count of 0 and no names.
    TPrinterInfo info;
    EXPECT_FALSE(ReadPaperMetrics(info, printer));
    ReadPrinterList(info, printer);
    EXPECT_EQ(info.PrinterCount, 0);
    EXPECT_TRUE(info.PrinterNames.empty());
}

TEST_F(PrintTest, FixturePictureFillsItsPrintRectangle) {
    const QString pdf = OutDir() + "/print-picture.pdf";
    // Removes the page of an earlier run, so that the checks below cannot pass on an old file when
    // printing fails.
    QFile::remove(pdf);
    TQtPrinter printer(pdf.toStdString());
    const TPrinterInfo info = ReadInfo(printer);
    // Left half red, right half blue (bytes blue, green, red).
    TBmpScan picture = NewScan(300, 200, {0, 0, 255});
    for (int y = 0; y < 200; ++y)
        for (int x = 150; x < 300; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            // Blue goes up and red down; green is already 0 from the fill and needs no change.
            p[0] = 255, p[2] = 0;
        }
    const TPaperLayout layout = LayoutOnPaper(300, 200, {0, 0, 400, 400}, CanvasPaper(info.PInfo, false));
    TPrintJob job;
    job.Title = PrintJobTitle(0, "fixture.png", 46372.5);
    // The same rectangle is printed into and probed later, so the test follows the layout's result
    // and needs no fixed coordinates.
    job.Target = layout.PrintRect;
    PrintPictureJob(printer, info.PInfo, picture, job);

    const QString pdfInfo = Tool("pdfinfo", {pdf});
    EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Pages:\\s+1\\n"))) << pdfInfo.toStdString();
    // A4 in points: 210 mm x 72 / 25.4 is about 595.3 and 297 mm about 841.9, so the height may be
    // written as 841 or 842, with or without decimals.
    EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Page size:\\s+595(\\.\\d*)? x 84[12](\\.\\d*)? pts")))
        << pdfInfo.toStdString();
    const QImage page = Render(pdf);
    ASSERT_FALSE(page.isNull());
    // The A4 width of 2480 printer pixels gives 2480 x 60 / 300 = 496 rendered ones.
    EXPECT_NEAR(page.width(), 2480 * kRenderDpi / 300, 2);
    ExpectRedBlueIn(page, layout.PrintRect);
}

TEST_F(PrintTest, MeasuringRulerPage) {
    const QString pdf = OutDir() + "/print-ruler.pdf";
    QFile::remove(pdf);
    TQtPrinter printer(pdf.toStdString());
    const TPrinterInfo info = ReadInfo(printer);
    TPrintJob job;
    job.Title = "tvrl-rulerat261216_120000.png";
    job.Type = Prn_Measure;
    // The scan is empty because the ruler page is drawn without a picture.
    PrintPictureJob(printer, info.PInfo, TBmpScan(), job);
    EXPECT_TRUE(Tool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    // At 150 dpi two printer pixels make one rendered pixel. The probes below must pass the same
    // 150 to Rendered, or they would look in the wrong places.
    const QImage page = Render(pdf, 150);
    ASSERT_FALSE(page.isNull());
    const TRect pr = info.PInfo.PrintableRect;
    const int cy = (pr.Top + pr.Bottom) / 2, cx = (pr.Left + pr.Right) / 2;
    // The centre lines and the outline are dark; between the ticks the paper is
    // white.
    auto darkNear = [&page](QPoint p) {
        int darkest = 255;
        for (int d = -1; d <= 1; ++d)
            darkest = std::min({darkest, page.pixelColor(p + QPoint(d, 0)).lightness(),
                                page.pixelColor(p + QPoint(0, d)).lightness()});
        return darkest < 160;
    };
    // The probes hit the horizontal centre line, the vertical one and the left outline. The fourth
    // lies 300 printer pixels below the centre line, on bare paper.
    EXPECT_TRUE(darkNear(Rendered(pr.Left + 300, cy, 150)));
    EXPECT_TRUE(darkNear(Rendered(cx, pr.Top + 300, 150)));
    EXPECT_TRUE(darkNear(Rendered(pr.Left, cy + 400, 150)));
    EXPECT_TRUE(Near(page.pixelColor(Rendered(pr.Left + 300, cy + 300, 150)), Qt::white));
    // Labels are red.
    int red = 0;
    // Counts over the whole page, so the test does not depend on where the labels stand; the
    // limits are wide enough to take in softened edges of the text.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 120 && c.blue() < 120;
        }
    EXPECT_GT(red, 20);
}

}  // namespace
