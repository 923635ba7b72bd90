#pragma once
// The grid of a thumbnail list: cells, lines numbered group by group with a header band before
// each group, the cells visible from a top line, and hit tests.
#include <cstdint>
#include <vector>

#include "base/core/Geometry.h"
#include "picturelist/core/PictListTypes.h"

// One visible cell; rectangles are relative to the grid.
struct TGridCell {
    TRect Cell;
    TRect Pict;  // the picture as drawn (the picture box until a cell is painted)
    int Index = -1;
    int Line = 0;
};

// One visible header band (vertical mode).
struct TGridHeader {
    TRect Band;
    int Group = -1;
};

// Zones of a hit test.
enum : int { hzNone = 0, hzCell = 1, hzMark = 2, hzMultiSelect = 3, hzPicture = 4 };

class TThumbGrid {
public:
    // Inputs set by the control.
    bool Horizontal = false;
    bool SingleColumn = false;  // forces vertical
    int ThumbWd = 240, ThumbHt = 240;
    int PictWidth = 240, PictHeight = 240;
    int Ratio = 100;
    int MarginX0 = 0, MarginX1 = 0, MarginY0 = 0, MarginY1 = 0;
    int HeaderHeight = 20;
    int FrameLeft = 0, FrameTop = 0, FrameRight = 0, FrameBottom = 0;
    bool ScrollBarVisible = true;
    int TopOffset = 0;  // horizontal mode only
    // The strip the calendar asks for at the left (0: none), with its least and largest width.
    int CalendarWidth = 0, CalendarMin = 0, CalendarMax = 0;
    // Single-column mode: the measured information line.
    int LineWidth = 0;
    bool DisableMark = false;
    bool DisableMultiSelect = false;

    static constexpr int ScrollBarReserve = 15;

    void SetCellSize(int pictWidth, int pictHeight, int left, int right, int top, int bottom);
    // Grid rectangle and scroll-bar rectangle from the client rectangle; then the geometry.
    void SetGridRect(const TRect& client);
    void ComputeCellGeometry();
    // Numbers the lines of the groups (their TopRow and BottomRow) and lays out from the line of
    // the first visible index. The groups must outlive the layout.
    void ComputeRows(std::vector<TSortPict>& groups);
    // The scroll offset in pixels.
    int LayoutFrom(int topLine);

    int RowOfIndex(int index) const;
    // 2 at the last index of its group or at the end of a full line, 1 at a line start, else 0.
    int PositionOfIndex(int index, int& line, int& perLine, int& column) const;
    // Client coordinates; the zone (hz...) and the list index (-1 for none).
    int HitTest(int x, int y, int& index);
    // The group whose visible header band holds the client point, or -1.
    int HeaderAt(int x, int y) const;
    // Every visible picture whose picture rectangle (client coordinates) meets the band, touching
    // included, becomes selected and every other visible one unselected; the indexes that changed.
    std::vector<int> SelectInBand(const TRect& band, TPictList& picts) const;
    // The picture as drawn in a cell: centred at its size, shrunk only when larger than the box.
    static TRect ShrinkOnlyTarget(int width, int height, const TRect& pictBox);

    // Computed geometry.
    TRect GridRect, ScrollBarRect;
    int LeftOffset = 0;
    int Columns = 1, Rows = 1;
    int CellWidth = 0, CellHeight = 0;
    int InsetLeft = 0, InsetTop = 0, InsetRight = 0, InsetBottom = 0;
    int EffectiveRatio = 100;  // the ratio the columns settled at

    // Lines and view state.
    int LastLine = -1;
    int LargestTopLine = 0;
    int TopLine = 0;
    int LastVisibleLine = 0;
    int VisibleLines = 0;
    int FirstVisibleGroup = 0, LastVisibleGroup = 0;
    int FirstVisibleIndex = 0, LastVisibleIndex = -1;
    int TwoThirdsIndex = -1;  // the last index whose line is at least two thirds visible
    int VisibleHeaders = 0;
    int ScrollOffset = 0;
    std::vector<TGridCell> Cells;
    std::vector<TGridHeader> Headers;
    int HitCell = -1;

    int PerLine() const { return Horizontal && !SingleColumn ? Rows : Columns; }
    int LineExtent() const { return Horizontal && !SingleColumn ? CellWidth : CellHeight; }
    // The picture box of a cell (cell inset by the picture insets), relative to the grid.
    TRect PictBox(const TGridCell& c) const;
    int GroupOfIndex(int index) const;
    int GroupOfLine(int line) const;

private:
    std::vector<TSortPict>* FGroups = nullptr;
    int GridW() const { return GridRect.Right - GridRect.Left; }
    int GridH() const { return GridRect.Bottom - GridRect.Top; }
    void ComputeTwoThirds();
};
