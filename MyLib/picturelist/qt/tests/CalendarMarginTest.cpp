// The calendar margin over dated fixture pictures: what each day shows, and clicks on days and months.
#include <QDir>
#include <algorithm>
#include <QTest>
#include <gtest/gtest.h>

#include "base/core/FitRects.h"
#include "controls/core/ShadowPainters.h"
#include "picturelist/qt/CalendarMargin.h"
#include "picturelist/qt/tests/CalendarFixture.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/tests/VclFixture.h"

namespace {

// A margin on a form over the fixture document, opened at May 2024. The groups are numbered in
// date order: 0 is 11 March 2023, 1 is 29 April, and 2 to 6 are 3, 10, 14, 20 and 28 May 2024. The
// tests change doc directly and expect the margin to notice, since it works on this same object.
class CalendarMarginTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 420, 640);
        margin = new TCalendarMargin(form.get());
        margin->SetParent(form.get());
        margin->SetName("CalendarMargin");
        margin->SetBounds(0, 0, 420, 640);
        calfixture::FillDocument(doc);
        margin->SetDocument(&doc);
        margin->ShowMonth(2024, 5);
        margin->OnDayClicked = [this](TObject*, int group, bool activate) { clicks.push_back({group, activate}); };
    }
    void TearDown() override {
        // The form owns the margin, so both go here, while doc still exists and before the base
        // fixture is taken down.
        form.reset();
        VclTest::TearDown();
    }

    // The margin as it paints, and the page laid out for it.
    std::unique_ptr<TBitmap> Draw() {
        auto b = std::make_unique<TBitmap>(margin->Width(), margin->Height(), 24);
        margin->DrawCalendarMargin(*b, margin->ClientRect());
        b->Dormant();
        return b;
    }
    // The cells are indexed by the day of the month itself, so day 3 is element 3.
    TRect DayCell(int day) const { return margin->DayCells()[day].Rect; }
    static TPoint Centre(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
    void Click(TPoint p, bool dbl = false) {
        QWidget* w = margin->Widget();
        if (dbl) QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(p.X, p.Y));
        else QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(p.X, p.Y));
    }

    std::unique_ptr<TForm> form;
    TCalendarMargin* margin = nullptr;
    TPicLS doc;
    std::vector<std::pair<int, bool>> clicks;
};

// Near enough for JPEG colours.
bool Near(TColor a, uint32_t rgb, int tolerance = 40) {
    // Compares the three colour bytes one by one. A stripe pixel 0xF0F0F0 is no match for
    // 0x2040E0, because 0xF0 and 0x20 are 208 apart.
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 255) - int((rgb >> shift) & 255)) > tolerance) return false;
    return true;
}

TEST_F(CalendarMarginTest, DaysShowTheirPictures) {
    const auto& cells = margin->DayCells();
    for (int d = 1; d <= 31; ++d) {
        // Day 10 has a picture as well, but its group is folded, so its cell is expected to be
        // empty.
        const bool shown = d == 3 || d == 14 || d == 20 || d == 28;
        EXPECT_EQ(cells[d].Group >= 0, shown) << d;
        EXPECT_EQ(cells[d].Bitmap != nullptr, shown) << d;
    }
    // The height sets the scale: 160 / 200 = 0.8, and 60 * 0.8 = 48.
    EXPECT_EQ(cells[14].Bitmap->Width(), 48);  // 60 x 200 fitted into 240 x 160
    EXPECT_EQ(cells[14].Bitmap->Height(), 160);

    const auto shot = Draw();
    const TBitmap& b = *shot;
    // Most of the fitted picture has its colour (the rest is the stripe).
    const TRect r3 = DayCell(3);
    const TRect pic = FitBoxInRect(160, 120, r3);
    int coloured = 0, all = 0;
    // Two pixels are left out on each side to keep the border of the picture out of the count.
    for (int y = pic.Top + 2; y < pic.Bottom - 2; ++y)
        for (int x = pic.Left + 2; x < pic.Right - 2; ++x, ++all) coloured += Near(b.PixelColor(x, y), 0x2040E0);
    // One diagonal band in four is light, about a quarter of the picture, so asking for more than
    // half leaves room for the shadow and for blurred stripe edges.
    EXPECT_GT(coloured * 2, all);
    const TPoint c10 = Centre(DayCell(10));  // folded: the page's background
    EXPECT_EQ(b.PixelColor(c10.X, c10.Y), RGB(128, 128, 128));

    // Weekday band: Sunday salmon, the others lilac, left of their names.
    const TRect& band = margin->Calendar().Layout().WeekdayBand();
    EXPECT_EQ(b.PixelColor(band.Left + 1, band.Top + 1), RGB(255, 201, 179));
    const int K = margin->Calendar().Layout().ColumnWidth();
    EXPECT_EQ(b.PixelColor(band.Left + K + 1, band.Top + 1), RGB(179, 179, 255));

    // Month selector: May current, April with pictures, June without.
    const TSelMonthState& s = margin->Selector().State();
    // Two pixels in from the corner lies past the black outline and the white one inside it, on
    // the cell's own colour.
    const TPoint april = Point(s.MonthCell(4).Left + 2, s.MonthCell(4).Top + 2);
    const TPoint june = Point(s.MonthCell(6).Left + 2, s.MonthCell(6).Top + 2);
    EXPECT_EQ(b.PixelColor(april.X, april.Y), clSkyBlue);
    EXPECT_EQ(b.PixelColor(june.X, june.Y), clWhite);
    EXPECT_EQ(b.PixelColor(s.MonthCell(5).Left + 2, s.MonthCell(5).Top + 2), TMySelMonth::HighlightColor);

    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(TDibImage(b).Image().save(TOVAREL_BINARY_DIR "/screenshots/calendar_margin_offscreen.png"));
}

TEST_F(CalendarMarginTest, FrameShadowOnlyOnLargeDayPictures) {
    TShadowToolkit shadows;
    // SetUp built the day pictures before the toolkit existed, so the month is shown again to
    // build them with it.
    margin->ShowMonth(2024, 5);
    const auto& cells = margin->DayCells();
    for (int day : {3, 14}) {
        TPictInfo& p = *DayPictureOf(*CellGroup(cells[day], doc.Groups), doc.Table.Picts);
        // The same picture without a frame, as the reference for the comparison pixel by pixel.
        const auto bare = OrientedDayBitmap(p, "");
        const TDibBitmap& shown = *cells[day].Bitmap;
        ASSERT_EQ(shown.Width(), bare->Width());
        int darker = 0;
        // Counts each pixel that differs from the bare picture, in whichever direction.
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x) darker += shown.PixelColor(x, y) != bare->PixelColor(x, y);
        if (day == 3) EXPECT_GT(darker, 500) << "160 x 120: framed";
        else EXPECT_EQ(darker, 0) << "48 x 160: bare";
    }
    // Darkest at the edge, untouched in the middle.
    const TDibBitmap& b = *cells[3].Bitmap;
    const auto bare = OrientedDayBitmap(*doc.Table.Picts[CellGroup(cells[3], doc.Groups)->First], "");
    // The picture is 160 x 120, so (0, 60) is the middle of its left edge and (80, 60) its centre.
    EXPECT_NE(b.PixelColor(0, 60), bare->PixelColor(0, 60));
    EXPECT_EQ(b.PixelColor(80, 60), bare->PixelColor(80, 60));
}

TEST_F(CalendarMarginTest, ClickingDaysPicksTheirGroups) {
    // Painting lays out the page; the click points below are taken from the rectangles this gives
    // the cells.
    Draw();
    Click(Centre(DayCell(20)));
    EXPECT_EQ(margin->CurrentGroup(), 5);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(5, false));

    // A day without pictures and a folded day change nothing.
    Click(Centre(DayCell(5)));
    // Neither click may report anything, so the count stays at the one click on day 20.
    Click(Centre(DayCell(10)));
    EXPECT_EQ(margin->CurrentGroup(), 5);
    EXPECT_EQ(clicks.size(), 1u);

    Click(Centre(DayCell(3)), true);
    EXPECT_EQ(margin->CurrentGroup(), 2);
    // The last report is read instead of the count, as a double click may report a plain click
    // first.
    EXPECT_EQ(clicks.back(), std::make_pair(2, true));  // a double click activates

    // The current day is framed in red.
    const auto shot = Draw();
    const TBitmap& b = *shot;
    const TRect& r = DayCell(3);
    EXPECT_EQ(b.PixelColor(r.Left + 3, (r.Top + r.Bottom) / 2), clRed);
}

TEST_F(CalendarMarginTest, RegroupedDocumentLeavesNoStaleDay) {
    Draw();
    Click(Centre(DayCell(20)));
    ASSERT_EQ(margin->CurrentGroup(), 5);
    // records deleted and regrouped behind the margin's back: two groups are left
    doc.Groups.resize(2);
    // Drops the report of the first click, so that whatever is found below comes from the clicks
    // after the regrouping.
    clicks.clear();
    Click(Centre(DayCell(20)));
    // The cells still carry the old group numbers 5 and 2, while 0 and 1 are the valid ones now.
    // Day 3 tests the first number past the end.
    Click(Centre(DayCell(3)));
    EXPECT_TRUE(clicks.empty());
    const auto shot = Draw();  // no frame, no picture of a group that is gone
    const TBitmap& b = *shot;
    const TPoint c20 = Centre(DayCell(20));
    EXPECT_EQ(b.PixelColor(c20.X, c20.Y), RGB(128, 128, 128));
    const TRect& r = DayCell(20);
    EXPECT_NE(b.PixelColor(r.Left + 3, (r.Top + r.Bottom) / 2), clRed);
}

TEST_F(CalendarMarginTest, PickingMonthsAndYears) {
    Draw();
    // A reference to the live state, so the cells and FirstYear read later follow each pick and
    // repaint.
    const TSelMonthState& s = margin->Selector().State();
    Click(Centre(s.MonthCell(4)));
    EXPECT_EQ(margin->Year(), 2024);
    EXPECT_EQ(margin->Month(), 4);
    // The 29th belongs to April's one group, and day 3 had a group in May, so together they show
    // that the cells were filled anew.
    EXPECT_NE(margin->DayCells()[29].Group, -1);
    EXPECT_EQ(margin->DayCells()[3].Group, -1);

    // The first year cell: the year before with its first month of pictures, the row one back.
    Draw();
    ASSERT_EQ(s.FirstYear(), 2022);
    Click(Centre(s.YearCell(1)));
    EXPECT_EQ(margin->Year(), 2023);
    // The one group of 2023 is in March, so the month moves from April to 3.
    EXPECT_EQ(margin->Month(), 3);
    EXPECT_NE(margin->DayCells()[11].Group, -1);
    Draw();
    // The row still starts at 2022, so cell 0 is that year. It has no pictures, which gives
    // January, and the row then moves back to 2021.
    Click(Centre(s.YearCell(0)));
    EXPECT_EQ(margin->Year(), 2022);
    EXPECT_EQ(margin->Month(), 1);
    EXPECT_EQ(s.FirstYear(), 2021);
}

TEST_F(CalendarMarginTest, ShowCalendarSortsByShootingDate) {
    // Reverse the list as a name sort might leave it.
    std::reverse(doc.Table.Picts.begin(), doc.Table.Picts.end());
    // The groups hold positions in the old order, which the reversal has made meaningless.
    doc.Groups.clear();
    // With both dates equal, the order expected below holds whichever of them the sort compares.
    for (auto& p : doc.Table.Picts) p->FileDate = p->ShotDate;
    doc.Header.SortGrouped = 1;
    // Of the 11 records the reversed list has 28 May at 0, the three of 20 May at 1 to 3 and 14
    // May at 4. The pointer outlives the sort, which moves the owning pointers and not the
    // records.
    PPictInfo may14 = doc.Table.Picts[4].get();
    ASSERT_EQ(may14->FileName, "5-14_0.jpg");
    margin->ShowCalendar(may14);
    EXPECT_EQ(doc.Header.SortKey, 1);
    EXPECT_EQ(doc.Table.Picts[0]->FileName, "3-11_0.jpg");
    EXPECT_EQ(margin->Year(), 2024);
    EXPECT_EQ(margin->Month(), 5);
    ASSERT_NE(CellGroup(margin->DayCells()[14], doc.Groups), nullptr);
    EXPECT_EQ(CellGroup(margin->DayCells()[14], doc.Groups)->CoverPict, may14);
    // Counts starts at January, so 4 is May: 2 + 1 + 1 + 3 + 1 = 8 pictures.
    EXPECT_EQ(margin->Selector().State().FindYearCounts(2024)->Counts[4], 8);

    bool asked = false;
    margin->OnPreSortForCal = [&](TObject* sender, bool& sorted) {
        asked = sender == margin;
        // Reports the list as already sorted. ShowCalendar must then leave the order alone, which
        // the SortKey still being 0 shows.
        sorted = true;
    };
    doc.Header.SortKey = 0;
    margin->ShowCalendar(nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(doc.Header.SortKey, 0);
}

TEST_F(CalendarMarginTest, GotoDateAndRecordMonth) {
    margin->GotoDate(2024, 4);
    EXPECT_EQ(margin->CurrentGroup(), 1);
    margin->GotoDate(2024, 7);
    // July has no pictures: the month is shown all the same, but no group is current.
    EXPECT_EQ(margin->CurrentGroup(), -1);
    EXPECT_EQ(margin->Month(), 7);
    for (const auto& c : margin->DayCells()) EXPECT_EQ(c.Group, -1);

    // Group 5 starts at record 7, so this is record 9, the last of its three. Picking a record
    // other than the first shows that the cover follows the record.
    PPictInfo third = doc.Table.Picts[doc.Groups[5].First + 2].get();
    margin->SelectRecordMonth(third);
    EXPECT_EQ(margin->Month(), 5);
    EXPECT_EQ(margin->CurrentGroup(), 5);
    EXPECT_EQ(doc.Groups[5].CoverPict, third);
}

}  // namespace
