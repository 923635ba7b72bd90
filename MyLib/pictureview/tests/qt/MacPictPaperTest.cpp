// The canvas on the PDF printer's paper: the paper states' layout, division and
// guide lines, and the shown picture or the ruler printed, the pages rendered
// back and probed.
#include <QFile>
#include <QRegularExpression>
#include <optional>

#include "CanvasFixture.h"
#include "PdfProbe.h"
#include "imaging/core/PictureSave.h"
#include "pictureview/qt/MacPict.h"
#include "platform/services/Printer.h"
#include "platform/services/ServiceSlot.h"

using namespace pdfprobe;

namespace {

// Canvases are put into paper states or told to print, and the result is read back from the
// composed view bitmap or from the rendered PDF page. UsePrinter has to run before a canvas asks
// for its printer, because it swaps the printer service for one that writes a PDF. Layout checks
// work in two scales, view pixels and printer dots, joined by MapRect from the paper's place in
// the view to the full paper. Checks of printed output run pdfinfo or Render on the file only
// after PrintPicture has returned.
constexpr uint32_t kGuide = 0x808080;

class MacPictPaper : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // A skip here stops the test body from running, but TearDown still runs, so it has to cope
        // with a printer that was never installed.
        if (!HaveTools()) GTEST_SKIP() << "poppler-utils are missing";
    }
    void TearDown() override {
        // The override ends before the base fixture is taken down, the reverse of the order they
        // were set up in. Resetting an empty optional does nothing.
        printer.reset();
        CanvasTest::TearDown();
    }
    // The PDF printer writing name in the screenshots folder.
    void UsePrinter(const QString& name) {
        pdf = OutDir() + "/" + name;
        // A PDF left by an earlier run would otherwise satisfy the checks even if nothing was
        // printed this time.
        QFile::remove(pdf);
        printer.emplace(PrinterService(), std::make_unique<TQtPrinter>(pdf.toStdString()));
    }
    // A PNG picture: left half red, right half blue.
    std::string RedBlue(int w, int h) {
        TDibBitmap b(w, h, 24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, x < w / 2 ? uint32_t(clRed) : uint32_t(clBlue));
        const std::string path = dir / "pict.png";
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
        // return the path.
        EXPECT_TRUE(SaveBitmapPng(&b, path, clBlack, false));
        return path;
    }
    // A 300 x 200 of those in a 400 x 300 canvas.
    TMacPict* RedBlueCanvas() {
        auto* c = Add<TMacPict>(0, 0, 400, 300);
        // The fixture's list owns the record, so it outlives this function while the canvas still
        // shows the picture.
        records.push_back(NewPictInfo());
        TPictInfo* p = records.back().get();
        c->LoadPicture(RedBlue(300, 200), 0, p);
        return c;
    }
    static void SaveView(TMacPict* c, const QString& name) {
        SaveBitmapPng(c->ViewBitmap(), (OutDir() + "/" + name).toStdString(), clBlack, false);
    }
    static uint32_t At(TMacPict* c, int x, int y) { return c->ViewBitmap()->PixelColor(x, y); }
    // x on the dotted grid that starts at from.
    static int OnDots(int x, int from) { return x - (x - from) % 2; }

    QString pdf;
    std::optional<TServiceOverride<IPrinter, TQtPrinter>> printer;
};

// Slack is in the units of the rectangles passed in, view pixels or printer dots, and is allowed
// on each side separately.
void ExpectInside(const TRect& inner, const TRect& outer, int slack) {
    EXPECT_GE(inner.Left, outer.Left - slack);
    EXPECT_GE(inner.Top, outer.Top - slack);
    EXPECT_LE(inner.Right, outer.Right + slack);
    EXPECT_LE(inner.Bottom, outer.Bottom + slack);
}

TEST_F(MacPictPaper, PictureIsLaidOutInsideThePrintableArea) {
    UsePrinter("canvas-unused.pdf");
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    c->SetMinWindowMode(1);
    c->BeginCanvasMode();
    EXPECT_TRUE(c->HasPrinters());
    // The blank picture has the paper's shape, 16 pixels high.
    ASSERT_TRUE(c->PictBitmap());
    EXPECT_EQ(c->PictBitmap()->Height(), 16);
    // 16 * 2480 / 3508 is 11.3, so 11 whole pixels.
    EXPECT_EQ(c->PictBitmap()->Width(), 11);

    records.push_back(NewPictInfo());
    TPictInfo* p = records.back().get();
    ASSERT_EQ(c->LoadPicture(Picture(600, 400), 0, p), 1);
    const TCanvasPaper& paper = c->CanvasPaper();
    // A4 at 300 dots per inch.
    EXPECT_EQ(paper.PaperRect, (TRect{0, 0, c->PrinterInfo().PInfo.PhysWidth, c->PrinterInfo().PInfo.PhysHeight}));
    // 210 mm is 2480.3 dots and 297 mm is 3507.9; one dot either way is left to rounding.
    EXPECT_NEAR(paper.PaperRect.Width(), 2480, 1);
    EXPECT_NEAR(paper.PaperRect.Height(), 3508, 1);
    const TPaperLayout& l = c->PaperLayout();
    EXPECT_EQ(l.PaperDest.Height(), 300);
    // The paper takes the canvas's full height, which makes its width 300 * 2480 / 3508 = 212.
    EXPECT_NEAR(l.PaperDest.Width(), 212, 1);
    ExpectInside(l.ImageDest, l.PaperDest, 0);
    ExpectInside(l.PictDest, l.ImageDest, 0);
    // Grown to touch the printable area's sides.
    EXPECT_EQ(l.PictDest.Left, l.ImageDest.Left);
    EXPECT_EQ(l.PictDest.Right, l.ImageDest.Right);
    // The 600 x 400 picture is 3:2. A height one pixel off changes the left side by 3, hence the
    // tolerance.
    EXPECT_NEAR(l.PictDest.Height() * 3, l.PictDest.Width() * 2, 3);
    EXPECT_EQ(c->PictDest(), l.PictDest);
    EXPECT_EQ(l.PrintRect, MapRect(l.PictDest, l.PaperDest, paper.PaperRect));
    // One view pixel covers 3508 / 300 = 11.7 printer dots, so a rectangle mapped up from the view
    // can be off by 12 on a side, and by 24 in width.
    ExpectInside(l.PrintRect, paper.PrintableRect, 12);
    EXPECT_GT(l.PrintRect.Width(), paper.PrintableRect.Width() - 24);

    // The picture is not drawn; dotted lines run through its edges across the
    // paper.
    SaveView(c, "canvas-paper.png");
    const TRect d = l.PictDest, pd = l.PaperDest;
    EXPECT_EQ(At(c, (d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2), uint32_t(clWhite));
    EXPECT_EQ(At(c, OnDots(d.Left + 20, pd.Left), d.Top), kGuide);
    // Ten pixels above the picture, so this point is dark only if the line runs on beyond the
    // picture's own edge.
    EXPECT_EQ(At(c, d.Left, OnDots(d.Top - 10, pd.Top)), kGuide);
    EXPECT_EQ(At(c, OnDots(d.Left + 20, pd.Left) + 1, d.Top), uint32_t(clWhite));
    c->SetNotShowDotLine(true);
    EXPECT_EQ(At(c, OnDots(d.Left + 20, pd.Left), d.Top), uint32_t(clWhite));

    c->EndCanvasMode();
    EXPECT_EQ(c->PictBitmap(), nullptr);
}

TEST_F(MacPictPaper, DivisionOnThePaperAndOnScreen) {
    UsePrinter("canvas-unused.pdf");
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    c->SetMinWindowMode(3);
    c->BeginCanvasMode();
    c->SetDivPaperEnabled(true);
    // Two columns by three rows give the six parts expected below.
    c->SetPaperDivision(2, 3, 5, 5, true);
    const TPaperInfo& info = c->PrinterInfo().PInfo;
    EXPECT_EQ(c->PaperDivision(), DividePaper(info, 2, 3, 5, 5));
    ASSERT_EQ(c->PaperDivisionOnScreen().size(), 6u);
    const TRect pd = c->PaperLayout().PaperDest;
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(c->PaperDivisionOnScreen()[i], MapRect(c->PaperDivision()[i], c->CanvasPaper().PaperRect, pd));
    SaveView(c, "canvas-division.png");
    // Lines through the parts' edges, across the paper.
    const TRect second = c->PaperDivisionOnScreen()[1];
    // Both probes sit 3 pixels from the paper's border, far from the middle, so a line that
    // stopped short of the border would be missed.
    EXPECT_EQ(At(c, second.Left, OnDots(pd.Top + 3, pd.Top)), kGuide);
    const TRect last = c->PaperDivisionOnScreen()[5];
    EXPECT_EQ(At(c, OnDots(pd.Left + 3, pd.Left), last.Top), kGuide);

    // Reading the printer again renews the paper and the division.
    int set = 0;
    c->OnSetPrinter = [&](TObject*) { ++set; };
    c->ReadPrinterSetup();
    EXPECT_EQ(set, 1);
    EXPECT_EQ(c->PrinterInfo().PInfo.PrinterName, "PDF");
    EXPECT_EQ(c->PaperDivision(), DividePaper(info, 2, 3, 5, 5));

    // The row count stays at three, so one column leaves 1 * 3 = 3 parts.
    c->SetDivXNum(0);  // at least one column
    EXPECT_EQ(c->DivXNum(), 1);
    EXPECT_EQ(c->PaperDivision().size(), 3u);
    c->SetDivPaperEnabled(false);
    EXPECT_TRUE(c->PaperDivision().empty());
    EXPECT_TRUE(c->PaperDivisionOnScreen().empty());
}

TEST_F(MacPictPaper, ShownPictureFillsItsPrintRectangle) {
    UsePrinter("canvas-picture.pdf");
    TMacPict* c = RedBlueCanvas();
    ASSERT_TRUE(c->PictBitmap());
    c->PrintPicture(true);

    const QString pdfInfo = Tool("pdfinfo", {pdf});
    EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Pages:\\s+1\\n"))) << pdfInfo.toStdString();
    // A4 is 595.28 x 841.89 points; the pattern takes the height cut to 841 or rounded to 842,
    // with or without decimals.
    EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Page size:\\s+595(\\.\\d*)? x 84[12](\\.\\d*)? pts")))
        << pdfInfo.toStdString();
    // The title carries the file's stem, pict, and its extension around two groups of six digits,
    // which are matched by shape because they are not fixed.
    EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Title:\\s+tvrl-pictat\\d{6}_\\d{6}\\.png")))
        << pdfInfo.toStdString();
    const QImage page = Render(pdf);
    ASSERT_FALSE(page.isNull());
    // Never laid out on the paper, the picture is fitted into the printable
    // area.
    const TCanvasPaper& paper = c->CanvasPaper();
    // Worked out directly in printer dots from the picture's 300 x 200, without a detour through
    // view pixels, so a slack of 1 is enough here where the mapped rectangle needed 12.
    const TRect r = LayoutOnPaper(300, 200, paper.PaperRect, paper).PrintRect;
    ExpectInside(r, paper.PrintableRect, 1);
    EXPECT_GT(r.Width(), paper.PrintableRect.Width() - 4);
    ExpectRedBlueIn(page, r);
}

TEST_F(MacPictPaper, RulerOnScreenAndOnPaper) {
    UsePrinter("canvas-ruler.pdf");
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    c->SetFitPrintType(Prn_Measure);
    c->SetMinWindowMode(1);
    c->BeginCanvasMode();
    SaveView(c, "canvas-ruler-view.png");
    // The ruler's centre line crosses the paper on screen.
    const TRect pd = c->PaperLayout().PaperDest;
    const int cy = (pd.Top + pd.Bottom) / 2;
    int dark = 0;
    // Counts the pixels of one row whose red is below half. Two pixels at each end are left out so
    // that the paper's edge cannot add to the count.
    for (int x = pd.Left + 2; x < pd.Right - 2; ++x) dark += (At(c, x, cy) & 0xFF) < 128;
    EXPECT_GT(dark, pd.Width() * 3 / 4);

    c->PrintPicture(true);
    EXPECT_TRUE(Tool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QImage page = Render(pdf, 150);
    ASSERT_FALSE(page.isNull());
    int red = 0;
    // Every second pixel in both directions is enough to find coloured marks, as only a handful of
    // hits is asked for.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QColor px = page.pixelColor(x, y);
            red += px.red() > 150 && px.green() < 120 && px.blue() < 120;
        }
    EXPECT_GT(red, 5);
}

TEST_F(MacPictPaper, WithoutThePictureTheDocumentIsEmpty) {
    UsePrinter("canvas-empty.pdf");
    TMacPict* c = RedBlueCanvas();
    ASSERT_TRUE(c->PictBitmap());
    // False leaves the picture out but still produces a page, so the document has one page with
    // nothing on it.
    c->PrintPicture(false);
    EXPECT_TRUE(Tool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QImage page = Render(pdf);
    ASSERT_FALSE(page.isNull());
    int ink = 0;
    // Every pixel is read, since a single stray mark has to fail the test.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) ink += !Near(page.pixelColor(x, y), Qt::white);
    EXPECT_EQ(ink, 0);
}

TEST_F(MacPictPaper, PrintedSkinFramesThePictureOnWhite) {
    auto* c = LoadedCanvas(800, 600);
    const uint32_t corner = c->ViewBitmap()->PixelColor(5, 5);
    // The gradient is nearly black at this corner; were it white already, the mat could not be
    // told from the picture.
    EXPECT_NE(corner, uint32_t(clWhite));
    c->SetPrintSkined(true);
    // A mat of 27 x 20 picture pixels, half that in the view: white under the soft frame shadow
    // that darkens it towards its edge.
    for (TPoint p : {TPoint{5, 5}, TPoint{395, 5}}) {
        const uint32_t c0 = c->ViewBitmap()->PixelColor(p.X, p.Y);
        // Equal red, green and blue mean a neutral grey, so none of the coloured gradient shows
        // through the mat.
        EXPECT_EQ(c0 & 0xFF, (c0 >> 8) & 0xFF);
        EXPECT_EQ(c0 & 0xFF, (c0 >> 16) & 0xFF);
        EXPECT_GT(int(c0 & 0xFF), 160);
    }
    EXPECT_LT(c->ViewBitmap()->PixelColor(1, 1) & 0xFF, c->ViewBitmap()->PixelColor(5, 5) & 0xFF);
    // The mat is about 13 x 10 view pixels, so (20, 15) is already on the picture.
    EXPECT_NE(c->ViewBitmap()->PixelColor(20, 15), uint32_t(clWhite));
    // The picture shrunk onto it, centred.
    const uint32_t centre = c->ViewBitmap()->PixelColor(200, 150);
    // Shrinking about the centre leaves the middle of the gradient in place: 400 * 255 / 800 =
    // 127.
    EXPECT_NEAR(int(centre & 0xFF), 127, 8);
    EXPECT_NEAR(int((centre >> 8) & 0xFF), 127, 8);
    c->SetPrintSkined(false);
    EXPECT_EQ(c->ViewBitmap()->PixelColor(5, 5), corner);
}

// Keeps the file list of the last drag instead of starting a real one, which lets the test read
// the snapshot's name.
struct TDragFiles : TPictDragStarter {
    std::vector<std::string> Files;
    void StartFileDrag(TMacPict*, const std::vector<std::string>& files) override { Files = files; }
};

TEST_F(MacPictPaper, SnapshotOfAPaperStateIsNamedAfterIt) {
    UsePrinter("canvas-unused.pdf");
    ShowForm();
    struct Case {
        int mode;
        const char* base;
    };
    for (const Case& k : {Case{1, "CollageFree_"}, Case{2, "CollageFixed_"}, Case{3, "CollageIndex_"}}) {
        auto* c = Add<TMacPict>(0, 0, 400, 300);
        TDragFiles drag;
        c->DragStarter = &drag;
        c->TempFolder = dir.Path;
        c->SetMinWindowMode(k.mode);
        c->BeginCanvasMode();
        // Alt alone takes nothing out of a paper state.
        Drag(c->Widget(), QPoint(200, 100), QPoint(220, 120), Qt::AltModifier);
        EXPECT_TRUE(drag.Files.empty()) << k.mode;
        Drag(c->Widget(), QPoint(200, 100), QPoint(220, 120), Qt::ControlModifier);
        ASSERT_EQ(drag.Files.size(), 1u) << k.mode;
        // A search backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(drag.Files[0].rfind(dir.Path + k.base, 0), 0u) << drag.Files[0];
    }
}

}  // namespace
