// Grid geometry: columns and ratio, insets, rows, line numbering, the visible cells, hit tests.
#include <gtest/gtest.h>

#include "picturelist/core/ThumbGrid.h"

namespace {
TSortPict Group(int first, int last) {
    TSortPict g;
    g.First = first;
    g.Last = last;
    g.Count = last - first + 1;
    return g;
}

// Thumbnails 160 x 120, margins L4 R10 T3 B21, no scroll bar, grid = client.
TThumbGrid MakeGrid(int w, int h) {
    TThumbGrid g;
    g.ThumbWd = 160;
    g.ThumbHt = 120;
    g.ScrollBarVisible = false;
    g.GridRect = TRect{0, 0, w, h};
    g.SetCellSize(160, 120, 4, 10, 3, 21);
    return g;
}
}  // namespace

TEST(ThumbGridTest, ColumnsRatioAndInsetsForWidths) {
    struct Case {
        int W, columns, cell, pictWidth, ratio, insetLeft, insetRight;
    } cases[] = {
        {700, 4, 175, 160, 100, 5, 10},    // room to spare: d = 15 < 2 x 10
        {1000, 5, 200, 160, 100, 20, 20},  // d = 40: split in halves
        {174, 1, 174, 160, 100, 4, 10},    // exactly one picture with margins
        {100, 1, 100, 86, 54, 4, 10},      // ratio drops until the picture fits
        {40, 1, 40, 26, 20, 4, 10},        // below 20 %: the picture is squeezed
    };
    for (const Case& c : cases) {
        TThumbGrid g = MakeGrid(c.W, 600);
        SCOPED_TRACE(c.W);
        EXPECT_EQ(g.Columns, c.columns);
        EXPECT_EQ(g.CellWidth, c.cell);
        EXPECT_EQ(g.PictWidth, c.pictWidth);
        EXPECT_EQ(g.EffectiveRatio, c.ratio);
        EXPECT_EQ(g.InsetLeft, c.insetLeft);
        EXPECT_EQ(g.InsetRight, c.insetRight);
    }
}

TEST(ThumbGridTest, CellWidthRoundsHalvesToEven) {
    // 4 columns of 174 in 698 + 4: 702 / 4 = 175.5 -> 176; 706 / 4 = 176.5 -> 176
    EXPECT_EQ(MakeGrid(702, 600).CellWidth, 176);
    EXPECT_EQ(MakeGrid(706, 600).CellWidth, 176);
}

TEST(ThumbGridTest, RowsForHeights) {
    struct Case {
        int H, rows, insetTop, insetBottom;
    } cases[] = {
        {480, 4, 3, 21},  // 3 full rows of 144 + header fits, a partial row is added
        {452, 3, 3, 21},  // 3 x 144 + 20 = 452 is not below: no partial row
        {100, 1, 3, 21},
    };
    for (const Case& c : cases) {
        TThumbGrid g = MakeGrid(700, c.H);
        SCOPED_TRACE(c.H);
        EXPECT_EQ(g.Rows, c.rows);
        EXPECT_EQ(g.CellHeight, 144);
        EXPECT_EQ(g.InsetTop, c.insetTop);
        EXPECT_EQ(g.InsetBottom, c.insetBottom);
    }
}

TEST(ThumbGridTest, BottomMarginEvensOutWhenTheTopIsLarger) {
    TThumbGrid g;
    g.ThumbWd = 160;
    g.ThumbHt = 120;
    g.ScrollBarVisible = false;
    g.GridRect = TRect{0, 0, 700, 452};
    g.SetCellSize(160, 120, 4, 10, 21, 3);
    EXPECT_EQ(g.Rows, 3);
    EXPECT_EQ(g.MarginY1, 12);
    EXPECT_EQ(g.InsetTop, 12);
    EXPECT_EQ(g.InsetBottom, 12);
    g.GridRect = TRect{0, 0, 700, 480};  // with a partial row the margins stay
    g.SetCellSize(160, 120, 4, 10, 21, 3);
    EXPECT_EQ(g.Rows, 4);
    EXPECT_EQ(g.InsetTop, 21);
    EXPECT_EQ(g.InsetBottom, 3);
}

TEST(ThumbGridTest, HorizontalSpreadsTheRestOverRows) {
    TThumbGrid g = MakeGrid(700, 300);
    g.Horizontal = true;
    g.ComputeCellGeometry();
    // 300 / 144 = 2 rows, e = (300 - 288) / 2 = 6
    EXPECT_EQ(g.Rows, 2);
    EXPECT_EQ(g.CellHeight, 150);
    EXPECT_EQ(g.InsetTop, 3 + 3);
    EXPECT_EQ(g.InsetBottom, 21 + 3);
}

TEST(ThumbGridTest, SingleColumn) {
    TThumbGrid g = MakeGrid(700, 480);
    g.SingleColumn = true;
    g.ComputeCellGeometry();
    EXPECT_EQ(g.Columns, 1);
    EXPECT_EQ(g.CellWidth, 700);
    EXPECT_EQ(g.InsetLeft, 10);
    EXPECT_EQ(g.InsetRight, 700 - 160 - 10);
}

TEST(ThumbGridTest, LeftOffsetForCalendar) {
    struct Case {
        int W, H, width, min, max, offset;
    } cases[] = {
        {700, 480, 500, 150, 300, 200},  // W - r between the bounds
        {700, 480, 100, 150, 300, 300},  // capped at the largest
        {700, 480, 650, 150, 300, 150},  // at least the least
        {240, 480, 100, 150, 300, 0},    // too narrow: W < m + 100
        {700, 199, 100, 150, 300, 0},    // too low
        {700, 480, 0, 150, 300, 0},      // no calendar
    };
    for (const Case& c : cases) {
        TThumbGrid g;
        g.ThumbWd = 160;
        g.ThumbHt = 120;
        g.CalendarWidth = c.width;
        g.CalendarMin = c.min;
        g.CalendarMax = c.max;
        g.GridRect = TRect{0, 0, c.W, c.H};
        g.SetCellSize(160, 120, 4, 10, 3, 21);
        EXPECT_EQ(g.LeftOffset, c.offset) << c.W << "x" << c.H << " r=" << c.width;
    }
    // the columns fill what the calendar leaves
    TThumbGrid g;
    g.ThumbWd = 160;
    g.ThumbHt = 120;
    g.CalendarWidth = 500;
    g.CalendarMin = 150;
    g.CalendarMax = 300;
    g.GridRect = TRect{0, 0, 700, 480};
    g.SetCellSize(160, 120, 4, 10, 3, 21);
    EXPECT_EQ(g.Columns, 2);
    EXPECT_EQ(g.CellWidth, 250);
}

TEST(ThumbGridTest, SetGridRectReservesTheScrollBar) {
    TThumbGrid g;
    g.ThumbWd = 160;
    g.ThumbHt = 120;
    g.SetGridRect(TRect{0, 0, 715, 480});
    EXPECT_EQ(g.GridRect.Right, 700);
    EXPECT_EQ(g.ScrollBarRect.Left, 700);
    EXPECT_EQ(g.ScrollBarRect.Right, 716);
    EXPECT_EQ(g.ScrollBarRect.Bottom, 480);
}

TEST(ThumbGridTest, LinesNumberedGroupByGroup) {
    TThumbGrid g = MakeGrid(3 * 174, 480);  // 3 columns
    ASSERT_EQ(g.Columns, 3);
    std::vector<TSortPict> groups{Group(0, 6), Group(7, 8)};
    g.ComputeRows(groups);
    EXPECT_EQ(groups[0].TopRow, 0);
    EXPECT_EQ(groups[0].BottomRow, 2);
    EXPECT_EQ(groups[1].TopRow, 3);
    EXPECT_EQ(groups[1].BottomRow, 3);
    EXPECT_EQ(g.LastLine, 3);
    EXPECT_EQ(g.RowOfIndex(6), 2);
    EXPECT_EQ(g.RowOfIndex(7), 3);

    struct Pos {
        int index, result, line, column;
    } pos[] = {{0, 1, 0, 0}, {1, 0, 0, 1}, {2, 2, 0, 2}, {6, 2, 2, 0}, {7, 1, 3, 0}, {8, 2, 3, 1}};
    for (const Pos& p : pos) {
        int line, per, column;
        EXPECT_EQ(g.PositionOfIndex(p.index, line, per, column), p.result) << p.index;
        EXPECT_EQ(line, p.line);
        EXPECT_EQ(per, 3);
        EXPECT_EQ(column, p.column);
    }
}

TEST(ThumbGridTest, LayoutPutsHeadersBeforeGroupsAndBlanksShortLines) {
    TThumbGrid g = MakeGrid(3 * 174, 1000);
    std::vector<TSortPict> groups{Group(0, 6), Group(7, 8)};
    g.ComputeRows(groups);
    EXPECT_EQ(g.TopLine, 0);
    EXPECT_EQ(g.VisibleLines, 4);
    EXPECT_EQ(g.VisibleHeaders, 2);
    ASSERT_EQ(g.Cells.size(), 12u);
    // group 0 header at 0..20, lines at 20, 164, 308; group 1 header at 452, its line at 472
    EXPECT_EQ(g.Headers[0].Band.Top, 0);
    EXPECT_EQ(g.Headers[1].Band.Top, 452);
    EXPECT_EQ(g.Headers[1].Group, 1);
    EXPECT_EQ(g.Cells[0].Cell.Top, 20);
    EXPECT_EQ(g.Cells[6].Index, 6);
    EXPECT_EQ(g.Cells[7].Index, -1);  // the third line holds one picture
    EXPECT_EQ(g.Cells[8].Index, -1);
    EXPECT_EQ(g.Cells[9].Index, 7);
    EXPECT_EQ(g.Cells[9].Cell.Top, 472);
    EXPECT_EQ(g.Cells[11].Index, -1);
    EXPECT_EQ(g.LastVisibleIndex, 8);
    EXPECT_EQ(g.HeaderAt(30, 460), 1);
    EXPECT_EQ(g.HeaderAt(30, 100), -1);
}

TEST(ThumbGridTest, ScrollingClampsToTheLargestTopLine) {
    TThumbGrid g = MakeGrid(3 * 174, 480);        // 4 rows (one partial)
    std::vector<TSortPict> groups{Group(0, 29)};  // 10 lines
    g.ComputeRows(groups);
    // the last 3 lines (432) plus the band... from the end: 144 x 4 = 576 > 480 at line 6
    EXPECT_EQ(g.LargestTopLine, 7);
    EXPECT_EQ(g.LayoutFrom(5), 5 * 144);
    EXPECT_EQ(g.FirstVisibleIndex, 15);
    g.LayoutFrom(100);
    EXPECT_EQ(g.TopLine, 7);
    g.LayoutFrom(-3);
    EXPECT_EQ(g.TopLine, 0);
}

TEST(ThumbGridTest, TwoThirdsIndexSkipsALineCutByMoreThanAThird) {
    struct Case {
        int H, twoThirds;
    } cases[] = {
        {20 + 144 + 100, 5},  // last line 100 of 144 visible: counts (bottom above 164 + 2 x 308 / 3)
        {20 + 144 + 90, 2},   // 90 of 144: cut by more than a third
    };
    for (const Case& c : cases) {
        TThumbGrid g = MakeGrid(3 * 174, c.H);
        std::vector<TSortPict> groups{Group(0, 29)};
        g.ComputeRows(groups);
        EXPECT_EQ(g.LastVisibleIndex, 5) << c.H;
        EXPECT_EQ(g.TwoThirdsIndex, c.twoThirds) << c.H;
    }
}

TEST(ThumbGridTest, HitTestZones) {
    TThumbGrid g = MakeGrid(3 * 174, 480);
    std::vector<TSortPict> groups{Group(0, 1)};
    g.ComputeRows(groups);
    // the first cell's picture drawn 100 x 80 at (20, 40)
    g.Cells[0].Pict = TRect{20, 40, 120, 120};
    struct Case {
        int x, y;
        bool noMark, noMulti;
        int zone, index;
    } cases[] = {
        {25, 45, false, false, hzMark, 0},
        {25, 45, true, false, hzPicture, 0},
        {115, 45, false, false, hzMultiSelect, 0},
        {115, 45, false, true, hzPicture, 0},
        {70, 80, false, false, hzPicture, 0},
        {25, 110, false, false, hzPicture, 0},   // a lower corner is the picture
        {5, 30, false, false, hzCell, 0},        // the cell's margin
        {200, 100, false, false, hzPicture, 1},  // the box of the second cell
        {400, 100, false, false, hzCell, -1},    // an empty cell
        {600, 100, false, false, hzNone, -1},    // outside the grid
    };
    for (const Case& c : cases) {
        g.DisableMark = c.noMark;
        g.DisableMultiSelect = c.noMulti;
        int index = 99;
        EXPECT_EQ(g.HitTest(c.x, c.y, index), c.zone) << c.x << "," << c.y;
        EXPECT_EQ(index, c.index) << c.x << "," << c.y;
    }
}

TEST(ThumbGridTest, HitTestWidensSmallPictures) {
    TThumbGrid g = MakeGrid(3 * 174, 480);
    std::vector<TSortPict> groups{Group(0, 0)};
    g.ComputeRows(groups);
    g.Cells[0].Pict = TRect{80, 80, 100, 100};  // 20 x 20
    int index;
    EXPECT_EQ(g.HitTest(72, 75, index), hzMark);  // 8 px left and 5 above the drawn picture
    EXPECT_EQ(g.HitTest(60, 75, index), hzCell);
}

TEST(ThumbGridTest, HorizontalLinesAreColumns) {
    TThumbGrid g = MakeGrid(3 * 174, 300);  // 2 rows of 150, 3 columns
    g.Horizontal = true;
    g.ComputeCellGeometry();
    std::vector<TSortPict> groups{Group(0, 4), Group(5, 9)};
    g.ComputeRows(groups);
    EXPECT_EQ(groups[0].BottomRow, 2);  // 5 pictures in columns of 2
    EXPECT_EQ(groups[1].TopRow, 3);
    EXPECT_EQ(g.VisibleHeaders, 0);
    ASSERT_EQ(g.Cells.size(), 6u);
    EXPECT_EQ(g.Cells[0].Cell, (TRect{0, 0, 174, 150}));
    EXPECT_EQ(g.Cells[1].Cell, (TRect{0, 150, 174, 300}));
    EXPECT_EQ(g.Cells[2].Cell.Left, 174);
    EXPECT_EQ(g.Cells[4].Index, 4);
    EXPECT_EQ(g.Cells[5].Index, -1);  // the group's third column holds one picture
    EXPECT_EQ(g.LayoutFrom(1), 174);
    EXPECT_EQ(g.FirstVisibleIndex, 2);
    EXPECT_EQ(g.Cells[4].Index, 5);  // the next group starts a new column
    EXPECT_EQ(g.Cells[4].Cell.Left, 348);
}

TEST(ThumbGridTest, BandSelectsWhatItTouches) {
    TThumbGrid g = MakeGrid(3 * 174, 480);
    std::vector<TSortPict> groups{Group(0, 5)};
    g.ComputeRows(groups);
    TPictList picts;
    for (int i = 0; i < 6; ++i) picts.push_back(NewPictInfo());
    picts[5]->Selected = 1;
    // the band touches the right edge of picture 0 and covers picture 1's left part
    const TRect p0 = g.Cells[0].Pict, p1 = g.Cells[1].Pict;
    std::vector<int> changed = g.SelectInBand(TRect{p0.Right, p0.Top, p1.Left + 5, p0.Top + 5}, picts);
    EXPECT_EQ(changed, (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(picts[0]->Selected, 1);
    EXPECT_EQ(picts[1]->Selected, 1);
    EXPECT_EQ(picts[5]->Selected, 0);
    EXPECT_TRUE(g.SelectInBand(TRect{p0.Right, p0.Top, p1.Left + 5, p0.Top + 5}, picts).empty());
}
