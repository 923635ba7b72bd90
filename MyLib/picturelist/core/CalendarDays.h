#pragma once
// The day groups of a date-sorted list on a month page: which group each day shows, the picture
// and bitmap of the day, and the picture counts per month for the month selector.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/core/Geometry.h"
#include "imaging/core/DibBitmap.h"
#include "picturelist/core/MonthSelector.h"
#include "picturelist/core/PictListTypes.h"

// A day of the month page. The groups are rebuilt when records are deleted or regrouped, so a cell
// keeps the index and the day of its group and finds it again through CellGroup.
struct TCalDayCell {
    int Group = -1;
    int Year = 0, Month = 0, Day = 0;
    TRect Rect;
    std::unique_ptr<TDibBitmap> Bitmap;
};
using TCalDayCells = std::array<TCalDayCell, 32>;  // 1..31 used

constexpr int kCalDayBitmapWidth = 240;
constexpr int kCalDayBitmapHeight = 160;
constexpr int kCalShadowMinSide = 80;

// Reads the EXIF of a record whose shooting date is still 0.
using TCalExifReader = std::function<void(TPictInfo& p)>;
// Makes a day's bitmap from its picture; empty when it has none.
using TCalDayBitmapMaker = std::function<std::unique_ptr<TDibBitmap>(TPictInfo& p)>;

// Fills Year, Month and Day of the groups not dated yet from their first picture's shooting date.
void FillGroupDates(std::vector<TSortPict>& groups, TPictList& picts, const TCalExifReader& readExif);

// The picture a group shows: its cover while that is still one of the group's pictures, else its
// first picture.
PPictInfo DayPictureOf(const TSortPict& g, const TPictList& picts);
// The group of the cell while the groups still hold that day at its index, else nullptr.
const TSortPict* CellGroup(const TCalDayCell& c, const std::vector<TSortPict>& groups);

// Hands each day of the month its group and bitmap; folded groups and groups outside the list
// are left out. True when any day has pictures.
bool FillDayCells(TCalDayCells& cells, std::vector<TSortPict>& groups, TPictList& picts, int year, int month,
                  const TCalExifReader& readExif, const TCalDayBitmapMaker& makeBitmap);
void ClearDayCells(TCalDayCells& cells);

// Twelve counts per year present in the groups, years in the order they first appear.
std::vector<TYearCounts> MonthCountsOf(const std::vector<TSortPict>& groups);

// Index of the group holding the picture at index, or -1.
int GroupIndexOfPict(const std::vector<TSortPict>& groups, int index);
// The first group of the month, or -1.
int FirstGroupOfMonth(const std::vector<TSortPict>& groups, int year, int month);

// The stored thumbnail of a picture fitted into 240 x 160 and turned by its orientation.
std::unique_ptr<TDibBitmap> OrientedDayBitmap(TPictInfo& p, const std::string& path);

// Before a calendar is shown: the host's own sort when it has one, else the shooting-date sort.
using TPreSortForCal = std::function<void(bool& sorted)>;
void SortForCalendar(TPicLS& doc, const TPreSortForCal& preSort);
