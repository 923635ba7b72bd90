// The month page and the month selector as drawn on a canvas.
#include <QDir>
#include <gtest/gtest.h>

#include "picturelist/qt/CalBase.h"
#include "picturelist/qt/MySelMonth.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/tests/VclFixture.h"

namespace {

using CalBaseTest = VclTest;

std::unique_ptr<TBitmap> WhitePage(int w, int h) {
    auto b = std::make_unique<TBitmap>(w, h, 24);
    b->Canvas().Brush().SetColor(clWhite);
    b->Canvas().FillRect(Rect(0, 0, w, h));
    return b;
}

int CountColour(TBitmap& b, const TRect& r, TColor c) {
    b.Dormant();
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(b.Height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(b.Width(), r.Right); ++x)
            n += b.PixelColor(x, y) == static_cast<uint32_t>(c);
    return n;
}

TEST_F(CalBaseTest, NamesAndColours) {
    EXPECT_STREQ(TCalBase::MonthName(2), "February");
    EXPECT_STREQ(TCalBase::MonthName(9), "September");
    EXPECT_STREQ(TCalBase::MonthName(13), "");
    EXPECT_EQ(TCalBase::MonthColor(2), RGB(147, 112, 219));
    EXPECT_EQ(TCalBase::MonthColor(12), RGB(30, 144, 47));
    EXPECT_EQ(TCalBase::ColumnColor(0), clRed);
    EXPECT_EQ(TCalBase::ColumnColor(3), clBlack);
    EXPECT_EQ(TCalBase::ColumnColor(6), clBlue);
}

TEST_F(CalBaseTest, PaintsCellsNumbersAndBands) {
    auto b = WhitePage(1000, 800);
    TCalBase cal;
    cal.SetCanvas(&b->Canvas(), "DejaVu Sans");
    cal.SetMonth(2024, 9, false);  // Sunday the 1st
    cal.Render(Rect(0, 0, 1000, 800), true);
    const TCalPageLayout& l = cal.Layout();
    // Sunday's numbers red, Saturday's blue, the others black.
    EXPECT_GT(CountColour(*b, l.Cell(0).Number, clRed), 10);  // the 1st
    EXPECT_EQ(CountColour(*b, l.Cell(0).Number, clBlue), 0);
    EXPECT_GT(CountColour(*b, l.Cell(6).Number, clBlue), 10);   // the 7th
    EXPECT_GT(CountColour(*b, l.Cell(3).Number, clBlack), 10);  // the 4th
    // Outlines: black on the cell, white one pixel right and down.
    const TRect c = l.Cell(8).Cell;
    EXPECT_EQ(b->PixelColor(c.Left, c.Top + 40), clBlack);
    EXPECT_EQ(b->PixelColor(c.Left + 1, c.Top + 40), clWhite);
    EXPECT_EQ(b->PixelColor(c.Left + 40, c.Top + 1), clWhite);
    // The band: full names (K >= 80), Sunday's part salmon.
    EXPECT_EQ(b->PixelColor(l.WeekdayBand().Left + 1, l.WeekdayBand().Top), RGB(255, 201, 179));
    EXPECT_EQ(b->PixelColor(l.WeekdayBand().Right - 1, l.WeekdayBand().Top), RGB(179, 179, 255));
    // The title in September's green.
    EXPECT_GT(CountColour(*b, l.NameRect(), RGB(43, 142, 35)), 50);
    EXPECT_GT(CountColour(*b, l.NumberRect(), RGB(43, 142, 35)), 20);
    // The cells after the 30th (row 5 from Tuesday on) are not drawn at all.
    EXPECT_EQ(l.Grid().RowsInUse, 5);
    const TRect& G = l.GridRect();
    const int K = l.ColumnWidth(), L = l.RowHeight();
    const TRect after = Rect(G.Left + 2 * K + 2, G.Top + 4 * L + 2, G.Right, G.Top + 5 * L);
    EXPECT_EQ(CountColour(*b, after, clWhite), after.Width() * after.Height());
    EXPECT_EQ(b->PixelColor(G.Left + K + 10, G.Top + 5 * L - 1), clBlack);  // the 30th's bottom edge
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    EXPECT_TRUE(TDibImage(*b).Image().save(TOVAREL_BINARY_DIR "/screenshots/calendar_page_large.png"));
}

TEST_F(CalBaseTest, TooSmallPagePaintsNothing) {
    auto b = WhitePage(40, 400);
    TCalBase cal;
    cal.SetCanvas(&b->Canvas(), "DejaVu Sans");
    cal.SetMonth(2024, 2, false);
    cal.Render(Rect(0, 0, 35, 400), true);
    EXPECT_EQ(CountColour(*b, Rect(0, 0, 40, 400), clWhite), 40 * 400);
}

TEST_F(CalBaseTest, SelectorMeasuresItsFont) {
    TFont f;
    f.SetName("DejaVu Sans");
    f.SetSize(10);
    TMySelMonth s(&f);
    TBitmap probe(100, 100, 24);
    probe.Canvas().Font().Assign(f);
    const int th = probe.Canvas().TextHeight("8");
    EXPECT_EQ(s.State().CellHeight(), th + 4);
    EXPECT_EQ(s.TotalHeight(), 3 * th + 19);
    EXPECT_EQ((s.TotalWidth() - 45) / 5 + 9, s.State().CellWidth());
    EXPECT_GT(s.State().CellWidth(), 9);

    // Painted with its background: white area, the current month in the highlight colour.
    auto b = WhitePage(300, 200);
    b->Canvas().Brush().SetColor(clGray);
    b->Canvas().FillRect(Rect(0, 0, 300, 200));
    s.SetCanvas(&b->Canvas());
    s.SetYearMonth(2024, 5);
    s.Paint(Point(10, 10), true);
    const TRect may = s.State().MonthCell(5);
    EXPECT_EQ(b->PixelColor(may.Left + 2, may.Top + 2), TMySelMonth::HighlightColor);
    const TRect year = s.State().YearCell(2);
    EXPECT_EQ(b->PixelColor(year.Left + 2, year.Top + 2), TMySelMonth::HighlightColor);
    const TRect june = s.State().MonthCell(6);
    EXPECT_EQ(b->PixelColor(june.Left + 2, june.Top + 2), clWhite);
    EXPECT_EQ(b->PixelColor(may.Left, may.Top), clBlack);
    EXPECT_EQ(b->PixelColor(5, 5), clGray);
}

}  // namespace

namespace {

TEST_F(CalBaseTest, YearPagesInASpread) {
    auto b = WhitePage(1200, 600);
    b->Canvas().Brush().SetColor(clGray);
    b->Canvas().FillRect(Rect(0, 0, 1200, 600));
    TCalBase cal;
    cal.SetCanvas(&b->Canvas(), "DejaVu Sans");
    cal.SetMonth(2024, 5, false);
    cal.RenderPages(Rect(0, 0, 1200, 600), cpkYear1, cpkMonth, 1, true);
    // Filled white and framed in black; the month page in the right half.
    EXPECT_EQ(b->PixelColor(0, 300), clBlack);
    EXPECT_EQ(b->PixelColor(3, 3), clWhite);
    EXPECT_EQ(cal.Layout().Page(), Rect(600, 0, 1200, 600));
    // January's block on the left in January's red, May's name in green.
    const auto blocks = LayoutYearPage(Rect(0, 0, 600, 600), 3, 4, 2024, 1, 0);
    EXPECT_GT(CountColour(*b, blocks[0].Number, RGB(255, 0, 0)), 5);
    EXPECT_GT(CountColour(*b, blocks[4].Name, RGB(0, 255, 0)), 5);
    // No day is a holiday with the empty tables: Wednesday 2024-01-03 stays black.
    const TRect g = blocks[0].Grid;
    const int K = g.Width() / 7;
    EXPECT_EQ(CountColour(*b, Rect(g.Left + 3 * K, g.Top, g.Left + 4 * K, g.Top + g.Height() / 5), clRed), 0);
    EXPECT_GT(CountColour(*b, Rect(g.Left, g.Top, g.Left + K, g.Top + g.Height() / 5 * 2), clRed), 0);  // the 7th
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    EXPECT_TRUE(TDibImage(*b).Image().save(TOVAREL_BINARY_DIR "/screenshots/calendar_spread.png"));
}

}  // namespace
