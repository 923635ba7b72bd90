#pragma once
// Year pages: a grid of small month blocks holding consecutive months.
#include <vector>

#include "base/core/Geometry.h"
#include "picturelist/core/CalendarMonth.h"

// Page kinds of a render slot.
enum TCalPageKind { cpkNone = -1, cpkMonth = 0, cpkYear1 = 1, cpkYear2 = 2 };

struct TCalMonthBlock {
    int Year = 0, Month = 0;
    TRect Block;
    TRect Number;  // the month number
    TRect Name;    // the month name
    TRect Grid;    // the days, 7 columns of the month's rows in use
    TCalMonthGrid Days;
};

// Lays out the month blocks of a rows x columns year page in r from (year, month) on; the
// number rectangle starts columnOffset block units right of the block's left edge.
std::vector<TCalMonthBlock> LayoutYearPage(const TRect& r, int rows, int columns, int year, int month,
                                           double columnOffset);
// The two halves of a spread.
void SplitSpread(const TRect& r, TRect& first, TRect& second);
