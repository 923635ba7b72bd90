/*
 * Computes where the cells and group headers of a thumbnail list lie and which of them a point or
 * band hits. SetCellSize and SetGridRect feed ComputeCellGeometry, ComputeRows then gives each
 * group its range of lines, and LayoutFrom builds the visible cells from a top line. Hit tests and
 * band selection read that last layout, so it must be current. Cells and headers are relative to
 * GridRect, while points and bands come in the coordinates of GridRect itself. Lines are rows when
 * scrolling vertically and columns when scrolling horizontally.
 */
#include "picturelist/core/ThumbGrid.h"

#include <algorithm>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"

void TThumbGrid::SetCellSize(int pictWidth, int pictHeight, int left, int right, int top, int bottom) {
    PictWidth = pictWidth;
    PictHeight = pictHeight;
    MarginX0 = left;
    MarginX1 = right;
    MarginY0 = top;
    MarginY1 = bottom;
    // The wanted width is kept as a whole percentage of ThumbWd, 120 of 240 giving 50; the
    // geometry below derives the picture size from it again.
    if (ThumbWd != 0) Ratio = pictWidth * 100 / ThumbWd;
    ComputeCellGeometry();
}

void TThumbGrid::SetGridRect(const TRect& client) {
    const bool vertical = !Horizontal || SingleColumn;
    const int reserve = ScrollBarVisible ? ScrollBarReserve : 0;
    GridRect =
        TRect{client.Left + FrameLeft, client.Top + FrameTop, client.Right - FrameRight - (vertical ? reserve : 0),
              client.Bottom - FrameBottom - (vertical ? 0 : reserve)};
    ScrollBarRect = vertical ? TRect{GridRect.Right, GridRect.Top, GridRect.Right + 16, GridRect.Bottom}
                             : TRect{GridRect.Left, GridRect.Bottom, GridRect.Right, GridRect.Bottom + 16};
    ComputeCellGeometry();
    // The number of pictures per line may have changed, so the groups' lines are numbered anew.
    if (FGroups) ComputeRows(*FGroups);
}

void TThumbGrid::ComputeCellGeometry() {
    int W = GridW(), H = GridH();
    LeftOffset = 0;
    if (CalendarWidth > 0 && W >= CalendarMin + 100 && H >= 200)
        LeftOffset = std::min(std::max(CalendarMin, W - CalendarWidth), CalendarMax);
    // With no usable area the previous columns, rows and cell sizes stay in force.
    if ((LeftOffset > 0 && W < LeftOffset) || W <= 0 || TopOffset >= H) return;
    W -= LeftOffset;
    H -= TopOffset;

    const int mx = MarginX0 + MarginX1;
    int n = Ratio;
    int pw = 0;
    // Lowers the percentage until one cell with its margins fits the width. With ThumbWd 240, 50
    // percent, margins of 20 and a width of 700, the cell needs 140 pixels and 5 columns fit at
    // once. With a width of 100 the loop goes down to 33 percent, a picture 79 pixels wide. On
    // reaching 20 it stops and gives the picture what the margins leave.
    for (;;) {
        pw = n * ThumbWd / 100;
        Columns = std::max(W / std::max(pw + mx, 1), 1);
        CellWidth = static_cast<int>(Round(static_cast<double>(W) / Columns));
        if (pw + mx <= CellWidth) break;
        if (--n <= 20) {
            pw = CellWidth - mx;
            n = 20;
            break;
        }
    }
    // Ratio itself is not lowered, so a wider grid gets the wanted size back.
    EffectiveRatio = n;
    PictWidth = pw;
    int d = CellWidth - pw;
    // The spare width is split evenly if that leaves at least MarginX1 on the right. The left
    // inset takes the rest, so the picture and its insets always add up to the cell width.
    InsetRight = d >= 2 * MarginX1 ? d / 2 : MarginX1;
    InsetLeft = d - InsetRight;

    PictHeight = n * ThumbHt / 100;
    const int h = PictHeight + MarginY0 + MarginY1;
    if (!Horizontal || SingleColumn) {
        // VisibleHeaders comes from the latest LayoutFrom, so the row count depends on the headers
        // shown then.
        const int hh = H - VisibleHeaders * HeaderHeight;
        Rows = std::max(1, hh / std::max(h, 1));
        CellHeight = h;
        d = h - PictHeight;
        if (Rows * h + HeaderHeight < hh) ++Rows;  // a partly visible row
        else if (d > 2 * MarginY1) MarginY1 = d / 2;
        InsetBottom = MarginY1;
        InsetTop = d - MarginY1;
        if (SingleColumn) {
            Columns = 1;
            CellWidth = W;
            InsetLeft = std::min(10, MarginX1);
            // In a single column the picture stays near the left edge and the remaining width lies
            // to its right.
            InsetRight = CellWidth - PictWidth - InsetLeft;
        }
    } else {
        Rows = std::max(1, H / std::max(h, 1));
        // Spreads the height left over by whole rows: 650 pixels with cells of 200 give 3 rows and
        // 16 extra pixels for each. If not even one row fits, e is negative and the cell shrinks
        // to the available height.
        const int e = (H - h * Rows) / Rows;
        CellHeight = h + e;
        InsetTop = MarginY0;
        InsetBottom = MarginY1;
        if (e > 0) {
            // An odd extra pixel goes above the picture.
            InsetTop += e - e / 2;
            InsetBottom += e / 2;
        }
    }
}

void TThumbGrid::ComputeRows(std::vector<TSortPict>& groups) {
    // Keeps a pointer to the caller's vector, which must outlive its use here; SetGridRect and the
    // lookups read it later.
    FGroups = &groups;
    if (groups.empty()) return;
    const int per = std::max(PerLine(), 1);
    int last = -1;
    FirstVisibleGroup = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        TSortPict& s = groups[g];
        // Rounds up: 10 pictures at 4 per line take 3 lines. A group with Last one below First
        // takes none, and its BottomRow ends up one above its TopRow.
        const int lines = (s.Last - s.First + 1 + per - 1) / per;
        s.TopRow = last + 1;
        s.BottomRow = s.TopRow + std::max(lines, 0) - 1;
        last = std::max(last, s.BottomRow);
        if (FirstVisibleIndex >= s.First && FirstVisibleIndex <= s.Last) FirstVisibleGroup = static_cast<int>(g);
    }
    LastLine = groups.back().BottomRow;
    // Finds the new line of the picture that was first before, so the view stays with it after a
    // reflow. It needs the new line numbers from above and must run before LayoutFrom replaces
    // FirstVisibleIndex.
    const int top = std::max(RowOfIndex(FirstVisibleIndex), 0);
    Headers.clear();

    const bool vertical = !Horizontal || SingleColumn;
    LargestTopLine = std::max(0, LastLine - (vertical ? Rows : Columns) + 1);
    const int extent = vertical ? CellHeight : CellWidth;
    const int room = vertical ? GridH() - TopOffset : GridW() - LeftOffset;
    const int stopGroup = GroupOfLine(LargestTopLine);
    int sum = 0;
    bool done = false;
    for (int g = static_cast<int>(groups.size()) - 1; g >= 0 && !done; --g) {
        const TSortPict& s = groups[g];
        for (int line = s.BottomRow; line >= s.TopRow; --line) {
            sum += extent + (line == s.TopRow && vertical ? HeaderHeight : 0);
            if (sum > room) {
                LargestTopLine = std::min(line + 1, LastLine);
                done = true;
                break;
            }
        }
        if (g == stopGroup) break;
    }
    LayoutFrom(top);
}

int TThumbGrid::GroupOfLine(int line) const {
    if (!FGroups) return -1;
    for (size_t g = 0; g < FGroups->size(); ++g)
        if (line <= (*FGroups)[g].BottomRow) return static_cast<int>(g);
    return FGroups->empty() ? -1 : static_cast<int>(FGroups->size()) - 1;
}

int TThumbGrid::GroupOfIndex(int index) const {
    if (!FGroups) return -1;
    for (size_t g = 0; g < FGroups->size(); ++g)
        if (index >= (*FGroups)[g].First && index <= (*FGroups)[g].Last) return static_cast<int>(g);
    return -1;
}

int TThumbGrid::RowOfIndex(int index) const {
    const int g = GroupOfIndex(index);
    if (g < 0) return -1;
    const TSortPict& s = (*FGroups)[g];
    return s.TopRow + (index - s.First) / std::max(PerLine(), 1);
}

int TThumbGrid::PositionOfIndex(int index, int& line, int& perLine, int& column) const {
    perLine = std::max(PerLine(), 1);
    line = RowOfIndex(index);
    column = 0;
    const int g = GroupOfIndex(index);
    if (g < 0) return 0;
    const TSortPict& s = (*FGroups)[g];
    column = (index - s.First) % perLine;
    // The result is 2 at the end of a line or group, 1 at the start of a line and 0 otherwise. The
    // end is tested first, so a picture alone on its line gives 2.
    if (index == s.Last || column == perLine - 1) return 2;
    return column == 0 ? 1 : 0;
}

TRect TThumbGrid::PictBox(const TGridCell& c) const {
    return TRect{c.Cell.Left + InsetLeft, c.Cell.Top + InsetTop, c.Cell.Right - InsetRight,
                 c.Cell.Bottom - InsetBottom};
}

int TThumbGrid::LayoutFrom(int t) {
    Cells.clear();
    Headers.clear();
    if (!FGroups || FGroups->empty()) return 0;
    const std::vector<TSortPict>& groups = *FGroups;
    // A line past the end aims half a view before the last line, using the VisibleLines of the
    // previous layout. The clamp then keeps the top line in range.
    if (t > LastLine) t = LastLine - VisibleLines / 2 + 1;
    t = std::clamp(t, 0, std::max(LargestTopLine, 0));
    TopLine = t;
    int g = std::max(GroupOfLine(t), 0);
    FirstVisibleGroup = g;
    VisibleHeaders = 0;
    const int per = std::max(PerLine(), 1);
    FirstVisibleIndex = groups[g].First + (t - groups[g].TopRow) * per;
    LastVisibleIndex = FirstVisibleIndex - 1;
    int index = FirstVisibleIndex;
    const bool vertical = !Horizontal || SingleColumn;
    int line = t;
    int pos = vertical ? TopOffset : LeftOffset;
    const int limit = vertical ? GridH() : GridW();
    LastVisibleLine = t;
    const int maxLines = (vertical ? Rows : Columns) + 1;
    for (int n = 0; n < maxLines; ++n) {
        // A loop, so that groups without lines are passed over. The index restarts at First, since
        // it has to match the new group.
        while (g < static_cast<int>(groups.size()) && line > groups[g].BottomRow) {
            ++g;
            if (g < static_cast<int>(groups.size())) index = groups[g].First;
        }
        if (g >= static_cast<int>(groups.size())) break;
        const TSortPict& s = groups[g];
        // A header precedes only a group's first line, so a view starting inside a group begins
        // without one.
        if (vertical && line == s.TopRow) {
            Headers.push_back(TGridHeader{TRect{LeftOffset, pos, GridW(), pos + HeaderHeight}, g});
            pos += HeaderHeight;
            ++VisibleHeaders;
        }
        const int end = pos + (vertical ? CellHeight : CellWidth);
        for (int c = 0; c < per; ++c) {
            TGridCell cell;
            cell.Line = line;
            cell.Cell = vertical ? TRect{LeftOffset + c * CellWidth, pos, LeftOffset + (c + 1) * CellWidth, end}
                                 : TRect{pos, TopOffset + c * CellHeight, end, TopOffset + (c + 1) * CellHeight};
            // Places after the group's last picture still get a cell, but no index is assigned to
            // it.
            if (index <= s.Last) {
                cell.Index = index++;
                LastVisibleIndex = cell.Index;
            }
            cell.Pict = PictBox(cell);
            Cells.push_back(cell);
        }
        LastVisibleLine = line;
        LastVisibleGroup = g;
        pos = end;
        // Checked after the line is added, so the last line may be cut off by the edge.
        if (pos >= limit || line >= LastLine) break;
        ++line;
    }
    VisibleLines = LastVisibleLine - t + 1;
    // Needs the cells, VisibleLines and the last visible line and index, all set by now.
    ComputeTwoThirds();
    ScrollOffset = t * LineExtent();
    return ScrollOffset;
}

void TThumbGrid::ComputeTwoThirds() {
    TwoThirdsIndex = LastVisibleIndex;
    if (VisibleLines <= 1 || Cells.empty()) return;
    const TGridCell& lastCell = Cells.back();
    const bool vertical = !Horizontal || SingleColumn;
    const int near = vertical ? lastCell.Cell.Top : lastCell.Cell.Left;
    const int far = vertical ? lastCell.Cell.Bottom : lastCell.Cell.Right;
    const int limit = vertical ? GridH() : GridW();
    // Keeps the last index if two thirds of the last line are in view. For a line from 400 to 500
    // the mark is 466; with a limit of 450 the last picture of an earlier line is taken instead.
    if (limit >= (near + 2 * far) / 3) return;
    for (auto it = Cells.rbegin(); it != Cells.rend(); ++it)
        if (it->Line < LastVisibleLine && it->Index >= 0) {
            TwoThirdsIndex = it->Index;
            return;
        }
}

static bool Contains(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

int TThumbGrid::HitTest(int x, int y, int& index) {
    index = -1;
    HitCell = -1;
    if (x < GridRect.Left || x > GridRect.Right || y < GridRect.Top || y > GridRect.Bottom) return hzNone;
    const int gx = x - GridRect.Left, gy = y - GridRect.Top;
    for (size_t i = 0; i < Cells.size(); ++i) {
        const TGridCell& c = Cells[i];
        if (!Contains(c.Cell, gx, gy)) continue;
        HitCell = static_cast<int>(i);
        index = c.Index;
        // An empty place and the margin around a picture both give hzCell; only the index tells
        // them apart.
        if (index < 0) return hzCell;
        TRect p = c.Pict;
        // A picture under 32 pixels gets 10 more on both sides, so it stays easy to hit beside its
        // corner zones.
        if (p.Width() < 32) {
            p.Left -= 10;
            p.Right += 10;
        }
        if (p.Height() < 32) {
            p.Top -= 10;
            p.Bottom += 10;
        }
        if (!Contains(p, gx, gy)) return hzCell;
        // The corner zones are 16 pixels square. The second test keeps the bottom 16 pixels of a
        // low picture as plain picture area.
        if (gy < p.Top + 16 && gy < p.Bottom - 16) {
            if (gx < p.Left + 16) return DisableMark ? hzPicture : hzMark;
            if (gx >= p.Right - 16) return DisableMultiSelect ? hzPicture : hzMultiSelect;
        }
        return hzPicture;
    }
    return hzNone;
}

int TThumbGrid::HeaderAt(int x, int y) const {
    for (const TGridHeader& h : Headers)
        if (Contains(h.Band, x - GridRect.Left, y - GridRect.Top)) return h.Group;
    return -1;
}

TRect TThumbGrid::ShrinkOnlyTarget(int width, int height, const TRect& pictBox) {
    return FitBoxInRectShrinkOnly(width, height, pictBox);
}

std::vector<int> TThumbGrid::SelectInBand(const TRect& band, TPictList& picts) const {
    std::vector<int> changed;
    for (const TGridCell& c : Cells) {
        // Only cells of the current layout are touched; pictures scrolled out of view keep their
        // selection.
        if (c.Index < 0 || c.Index >= static_cast<int>(picts.size()) || !picts[c.Index]) continue;
        TRect r = c.Pict;
        OffsetRectInPlace(r, GridRect.Left, GridRect.Top);
        // A visible picture outside the band is deselected. The result lists just the indexes
        // whose state changed.
        const uint8_t want = RectsOverlap(r, band) ? 1 : 0;
        if ((picts[c.Index]->Selected != 0) != (want != 0)) {
            picts[c.Index]->Selected = want;
            changed.push_back(c.Index);
        }
    }
    return changed;
}
