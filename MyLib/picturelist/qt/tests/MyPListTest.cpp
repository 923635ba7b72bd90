// The thumbnail list filled from fixture folders: captions, scrolling, sort and group headers,
// the group menu and the calendar strip.
#include <QDir>

#include "controls/qt/MyScrollBar.h"
#include "picturelist/core/ThumbCellPainter.h"
#include "picturelist/qt/CalendarMargin.h"
#include "picturelist/qt/tests/PListFixture.h"
#include "platform/vcl/Menus.h"

namespace {

// Pixels of the paint bitmap inside r that differ from the colour.
int PixelsNot(const TDibBitmap& b, const TRect& r, uint32_t colour) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += b.PixelColor(x, y) != colour;
    return n;
}

TEST_F(PListTest, FillsFromAFolderWithThumbnailsAndCaptions) {
    Fill(*list, {Folder("trip", 12)}, "trip");
    ASSERT_EQ(list->TotalCount(), 12);
    EXPECT_EQ(Names(*list).front(), "p000.jpg");
    const TThumbGrid& g = list->Grid();
    EXPECT_GE(g.Columns, 3);
    EXPECT_EQ(g.FirstVisibleIndex, 0);
    // every visible cell shows its picture (made from the file) and a caption below it
    const TDibBitmap& bmp = *list->PaintBitmap();
    for (const TGridCell& c : g.Cells) {
        if (c.Index < 0) continue;
        const TPictInfo& p = *list->Doc().Table.Picts[size_t(c.Index)];
        EXPECT_TRUE(p.HasThumb()) << c.Index;
        const TRect pict{g.GridRect.Left + c.Pict.Left, g.GridRect.Top + c.Pict.Top, g.GridRect.Left + c.Pict.Right,
                         g.GridRect.Top + c.Pict.Bottom};
        EXPECT_GT(std::max(pict.Width(), pict.Height()), 100) << c.Index;
        const TRect cell{g.GridRect.Left + c.Cell.Left, g.GridRect.Top + c.Cell.Top, g.GridRect.Left + c.Cell.Right,
                         g.GridRect.Top + c.Cell.Bottom};
        EXPECT_GT(PixelsNot(bmp, CaptionRect(cell, g.InsetBottom), 0xFFFFFF), 20) << c.Index;
    }
}

TEST_F(PListTest, CaptionLinesSetTheCellHeight) {
    Fill(*list, {Folder("trip", 4)}, "trip");
    struct Case {
        int ColumnType;
        TCaptionType Type;
    };
    std::vector<int> heights;
    for (const Case& c : {Case{0, 0}, Case{1, ctName}, Case{2, ctName | ctDate}, Case{3, ctName | ctDate | ctSize},
                          Case{7, ctName | ctDate}}) {
        list->SetColumnType(c.ColumnType);
        EXPECT_EQ(list->CaptionType(), c.Type) << c.ColumnType;
        heights.push_back(list->Grid().CellHeight);
    }
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
    EXPECT_LT(heights[2], heights[3]);
    EXPECT_EQ(heights[4], heights[2]);
    // ratio 0: 40 % of the thumbnail size and no caption lines; 101 is ignored
    list->SetThumbRatio(0);
    EXPECT_EQ(list->Grid().PictWidth, 64);
    list->SetThumbRatio(101);
    EXPECT_EQ(list->ThumbRatio(), 0);
}

TEST_F(PListTest, SkinnedBarScrollsTheGridAndTheWheelToo) {
    Fill(*list, {Folder("trip", 40)}, "trip");
    TMyScrollBar* bar = list->ScrollBar();
    ASSERT_NE(bar, nullptr);
    const TThumbGrid& g = list->Grid();
    EXPECT_EQ(bar->Max(), g.LastLine + 1);
    EXPECT_GT(g.LargestTopLine, 0);
    EXPECT_EQ(bar->Left(), g.ScrollBarRect.Left);
    int scrolled = 0;
    list->OnScroll = [&](TObject*) { ++scrolled; };
    bar->SetPosition(2);
    EXPECT_EQ(g.TopLine, 2);
    EXPECT_EQ(g.FirstVisibleIndex, 2 * g.Columns);
    EXPECT_EQ(scrolled, 1);
    // down one notch of the wheel: one line on
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->Widget(), &wheel);
    EXPECT_EQ(g.TopLine, 3);
    EXPECT_EQ(bar->Position(), 3);
    // past the end the view stops at the largest top line
    bar->SetPosition(bar->Max());
    EXPECT_EQ(g.TopLine, g.LargestTopLine);
    EXPECT_EQ(g.LastVisibleIndex, 39);
}

TEST_F(PListTest, GroupHeadersAndTheGroupMenu) {
    Fill(*list, {Folder("a", 5), Folder("b", 7, 5)}, "ab");
    list->SetSortGrouped(true);
    list->SetSortKey(5);  // folders
    ASSERT_EQ(list->Doc().Groups.size(), 2u);
    const TThumbGrid& g = list->Grid();
    ASSERT_GE(g.Headers.size(), 2u);
    // the second group starts on a line of its own below its header band
    const int perLine = g.Columns;
    const int secondLine = (5 + perLine - 1) / perLine;
    EXPECT_EQ(g.RowOfIndex(5), secondLine);
    int bands = 0;
    for (const TGridHeader& h : g.Headers) bands += h.Group >= 0;
    EXPECT_EQ(bands, 2);
    // the header band shows its caption on the gold badge
    const TGridHeader& first = g.Headers.front();
    const TRect band{g.GridRect.Left + first.Band.Left, g.GridRect.Top + first.Band.Top,
                     g.GridRect.Left + first.Band.Right, g.GridRect.Top + first.Band.Bottom};
    EXPECT_GT(PixelsNot(*list->PaintBitmap(), band, 0xFFFFFF), 200);

    TPopupMenu menu(nullptr);
    list->FillGroupPopupMenu(menu, 0);
    ASSERT_EQ(menu.Items().Count(), 2);
    EXPECT_NE(menu.Items().Items(1)->Caption().find("[7]"), std::string::npos) << menu.Items().Items(1)->Caption();
    list->FillGroupPopupMenu(menu, 0);
    EXPECT_EQ(menu.Items().Count(), 2);  // filled again, not added to
    menu.Items().Items(1)->Click();
    EXPECT_EQ(list->CurrentIndex(), 5);
    EXPECT_EQ(Selected(*list), std::vector<int>{5});
}

TEST_F(PListTest, FolderEntriesShowTheirPicturesComposed) {
    const std::string root = dir / "pics/root";
    Folder("root/four", 4);
    Folder("root/one", 1, 7);
    std::filesystem::create_directories(root + "/empty");
    ASSERT_TRUE(list->Data().OpenFolderAsList(root));
    list->ResetView();
    list->ShowDocument();
    ASSERT_EQ(list->TotalCount(), 3);
    const TThumbGrid& g = list->Grid();
    for (const TGridCell& c : g.Cells) {
        if (c.Index < 0) continue;
        const TPictInfo& p = *list->Doc().Table.Picts[size_t(c.Index)];
        ASSERT_EQ(p.Exif.Kind, pkFolder);
        if (p.FileName == "empty") continue;
        EXPECT_TRUE(p.HasThumb()) << p.FileName;
        // the composite shows the fixture pictures' colours inside the folder picture
        const TDibBitmap* b = list->Thumbs().Ring.BitmapOf(p);
        ASSERT_NE(b, nullptr) << p.FileName;
        int coloured = 0;
        for (int y = 0; y < b->Height(); y += 4)
            for (int x = 0; x < b->Width(); x += 4) {
                const uint32_t c = b->PixelColor(x, y);
                const int r = c & 0xFF, gr = (c >> 8) & 0xFF, bl = (c >> 16) & 0xFF;
                coloured += std::max({r, gr, bl}) - std::min({r, gr, bl}) > 80;
            }
        EXPECT_GT(coloured, 50) << p.FileName;
    }
}

TEST_F(PListTest, SortKeepsTheCurrentPicture) {
    Fill(*list, {Folder("trip", 9)}, "trip");
    list->SelectPict(4);
    const std::string name = list->GetCurrentPict()->FileName;
    int sorted = 0;
    list->OnSorted = [&](TObject*) { ++sorted; };
    list->SetSortAscend(false);
    list->SetSortKey(6);  // names
    EXPECT_EQ(Names(*list).front(), "p008.jpg");
    EXPECT_EQ(list->GetCurrentPict()->FileName, name);
    EXPECT_EQ(list->CurrentIndex(), 4);
    EXPECT_EQ(sorted, 2);
}

TEST_F(PListTest, CalendarStripPicksADayAndAMonthAndGoesAway) {
    Fill(*list, {Folder("trip", 6)}, "trip");
    // three days of May 2024 and one of June
    const uint32_t days[] = {0x58A36000, 0x58A36000, 0x58A56000, 0x58A56000, 0x58AA6000, 0x58C16000};
    for (size_t i = 0; i < 6; ++i) list->Doc().Table.Picts[i]->ShotDate = days[i];
    list->SetEnableCalendar(true);
    list->ShowCalendar(nullptr, true);
    ASSERT_TRUE(list->CalendarShown());
    TCalendarMargin* cal = list->CalendarView();
    EXPECT_GT(list->Grid().LeftOffset, 0);
    EXPECT_EQ(cal->Width(), list->Grid().LeftOffset);
    EXPECT_EQ(list->SortKey(), 1);
    ASSERT_EQ(list->Doc().Groups.size(), 4u);
    cal->ShowMonth(2024, 5);
    cal->Widget()->grab();  // lays the day cells out
    // a day with pictures: the list moves to that day's first picture
    const auto& cells = cal->DayCells();
    const TRect r = cells[5].Rect;
    ASSERT_GT(r.Width(), 0);
    QTest::mouseDClick(cal->Widget(), Qt::LeftButton, Qt::NoModifier,
                       QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_EQ(list->CurrentIndex(), 2);
    EXPECT_EQ(Selected(*list), std::vector<int>{2});
    // another month through the selector
    const TRect june = cal->Selector().State().MonthCell(6);
    QTest::mouseClick(cal->Widget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((june.Left + june.Right) / 2, (june.Top + june.Bottom) / 2));
    EXPECT_EQ(cal->Month(), 6);
    EXPECT_NE(cal->DayCells()[1].Group, -1);  // June 1st
    // back to the plain list
    list->ShowCalendar(nullptr, false);
    EXPECT_FALSE(list->CalendarShown());
    EXPECT_EQ(list->Grid().LeftOffset, 0);
}

TEST_F(PListTest, CalendarStripTakesAllButTheListsMargin) {
    Fill(*list, {Folder("trip", 4)}, "trip");
    list->SetEnableCalendar(true);
    list->ShowCalendar(nullptr, true);
    ASSERT_TRUE(list->CalendarShown());
    struct Case {
        int width, offset;  // list width; strip width (-1: the grid width less 220)
    } cases[] = {
        {1100, 580},  // capped at the largest strip
        {700, -1},    // everything but the list's 220
        {430, 270},   // at least the least strip
        {360, 0},     // too narrow for the strip and 100 pixels of list
    };
    for (const Case& c : cases) {
        list->SetBounds(0, 0, c.width, 600);
        const int W = list->Grid().GridRect.Width();
        const int expected = c.offset < 0 ? W - 220 : c.offset;
        EXPECT_EQ(list->Grid().LeftOffset, expected) << c.width;
        EXPECT_EQ(list->CalendarView()->Visible(), expected > 0) << c.width;
        if (expected > 0) {
            EXPECT_EQ(list->CalendarView()->Width(), expected) << c.width;
            // the cells start right of the strip
            for (const TGridCell& cell : list->Grid().Cells) EXPECT_GE(cell.Cell.Left, expected) << c.width;
        }
    }
    list->ShowCalendar(nullptr, false);
    EXPECT_EQ(list->Grid().CalendarWidth, 0);
    EXPECT_EQ(list->Grid().CalendarMin, 0);
    EXPECT_EQ(list->Grid().CalendarMax, 0);
}

TEST_F(PListTest, CalendarStripIsPaintedOnTheListsBitmap) {
    Fill(*list, {Folder("trip", 3)}, "trip");
    for (auto& p : list->Doc().Table.Picts) p->ShotDate = 0x58A56000;  // one day of May 2024
    list->SetEnableCalendar(true);
    TObject* sender = nullptr;
    const TDibBitmap* drawnOn = nullptr;
    TRect page;
    list->OnRedrawCalMrgn = [&](TObject* s, TBitmap& bmp, const TRect& r) {
        sender = s;
        drawnOn = &bmp;
        page = r;
        bmp.Canvas().Brush().SetStyle(bsSolid);
        bmp.Canvas().Brush().SetColor(RGB(255, 0, 255));
        bmp.Canvas().FillRect(TRect{r.Left, r.Top, r.Left + 10, r.Top + 10});
    };
    list->ShowCalendar(nullptr, true);
    TCalendarMargin* cal = list->CalendarView();
    cal->ShowMonth(2024, 5);
    const QImage shot = cal->Widget()->grab().toImage();
    EXPECT_EQ(sender, list);
    EXPECT_EQ(drawnOn, list->PaintBitmap());
    // the page in the list's bitmap lies where the strip is
    const TRect& g = list->Grid().GridRect;
    const TRect local = cal->PageRect();
    EXPECT_EQ(page.Left, g.Left + local.Left);
    EXPECT_EQ(page.Top, g.Top + local.Top);
    EXPECT_EQ(page.Width(), local.Width());
    // what the handler drew there is on the list's bitmap and on the screen
    EXPECT_EQ(list->PaintBitmap()->PixelColor(page.Left + 2, page.Top + 2) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(shot.pixel(local.Left + 2, local.Top + 2) & 0xFFFFFF, 0xFF00FFu);
    // and so is the calendar itself: the day's picture in its cell
    const TRect day = cal->DayCells()[5].Rect;
    ASSERT_GT(day.Width(), 0);
    EXPECT_NE(shot.pixel((day.Left + day.Right) / 2, (day.Top + day.Bottom) / 2) & 0xFFFFFF,
              list->PaintBitmap()->PixelColor(g.Left + 1, g.Top + local.Bottom + 2) & 0xFFFFFF);
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    EXPECT_TRUE(list->Widget()->grab().save(TOVAREL_BINARY_DIR "/screenshots/thumb_list_calendar_strip.png"));
}

TEST_F(PListTest, CalendarMakesMissingDayThumbnails) {
    Fill(*list, {Folder("trip", 3)}, "trip");
    for (auto& p : list->Doc().Table.Picts) {
        p->ShotDate = 0x58A56000;  // one day of May 2024
        p->InfoRead = true;
    }
    list->SetEnableCalendar(true);
    list->ShowCalendar(nullptr, true);
    list->Thumbs().DropAllThumbs();
    for (auto& p : list->Doc().Table.Picts) ASSERT_FALSE(p->HasThumb());
    TCalendarMargin* cal = list->CalendarView();
    cal->ShowMonth(2024, 5);
    const TCalDayCell& cell = cal->DayCells()[5];
    const TSortPict* group = CellGroup(cell, list->Doc().Groups);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(cell.Bitmap, nullptr);
    EXPECT_GT(cell.Bitmap->Width(), 0);
    EXPECT_TRUE(list->Doc().Table.Picts[size_t(group->First)]->HasThumb());
}

}  // namespace
