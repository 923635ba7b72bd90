/*
 * Connects the date groups of a picture list with the day cells of a month page. FillDayCells
 * empties the cells, has FillGroupDates date the groups, then stores each matching group's index,
 * date and bitmap in the cell of its day. The index can go stale when groups are rebuilt, so
 * CellGroup checks it against the stored date before handing out a group. The month lookups read
 * the dates kept in the groups and therefore need FillGroupDates to have run first.
 */
#include "picturelist/core/CalendarDays.h"

#include <algorithm>

#include "pictinfo/core/PlistDates.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/core/ThumbBitmap.h"

namespace {

bool GroupInList(const TSortPict& g, const TPictList& picts) {
    // Only First is tested; Last may still lie beyond the list, so loops over a group have to
    // clamp it.
    return g.First >= 0 && g.First < static_cast<int>(picts.size());
}

// Consecutive months get consecutive keys: December 2023 is 24288 and January 2024 is 24289. Keys
// thus compare in calendar order across a year's end.
int MonthKey(int year, int month) { return year * 12 + month; }

}  // namespace

void FillGroupDates(std::vector<TSortPict>& groups, TPictList& picts, const TCalExifReader& readExif) {
    for (TSortPict& g : groups) {
        // Month 0 marks a group without a date. Groups dated earlier are skipped, and one whose
        // date cannot be decoded keeps 0 and is tried again on the next call.
        if (g.Month != 0 || !GroupInList(g, picts)) continue;
        TPictInfo& p = *picts[g.First];
        if (p.ShotDate == 0 && readExif) readExif(p);
        TPlDate d;
        if (!PlDosToDate(p.ShotDate, d)) continue;
        g.Year = static_cast<int16_t>(d.Year);
        g.Month = static_cast<uint8_t>(d.Month);
        g.Day = static_cast<uint8_t>(d.Day);
    }
}

PPictInfo DayPictureOf(const TSortPict& g, const TPictList& picts) {
    // The cover pointer is only compared with the records in the group's range, not read through,
    // until a match proves that it still belongs there.
    if (!GroupInList(g, picts)) return nullptr;
    // a cover deleted or moved to another group since it was chosen is not used
    const int last = std::min(g.Last, static_cast<int>(picts.size()) - 1);
    if (g.CoverPict)
        for (int i = g.First; i <= last; ++i)
            if (picts[i].get() == g.CoverPict) return g.CoverPict;
    return picts[g.First].get();
}

const TSortPict* CellGroup(const TCalDayCell& c, const std::vector<TSortPict>& groups) {
    if (c.Group < 0 || c.Group >= static_cast<int>(groups.size())) return nullptr;
    const TSortPict& g = groups[c.Group];
    // After a rebuild the same index may hold another day, so the stored date has to agree as well
    // as the range.
    if (g.Year != c.Year || g.Month != c.Month || g.Day != c.Day || g.KeyValue2 > 0) return nullptr;
    return &g;
}

void ClearDayCells(TCalDayCells& cells) {
    // Rect is left alone, so the cells keep their place on the page while their contents are
    // replaced.
    for (TCalDayCell& c : cells) {
        c.Group = -1;
        c.Year = c.Month = c.Day = 0;
        c.Bitmap.reset();
    }
}

bool FillDayCells(TCalDayCells& cells, std::vector<TSortPict>& groups, TPictList& picts, int year, int month,
                  const TCalExifReader& readExif, const TCalDayBitmapMaker& makeBitmap) {
    ClearDayCells(cells);
    FillGroupDates(groups, picts, readExif);
    const int wanted = MonthKey(year, month);
    bool any = false;
    for (size_t i = 0; i < groups.size(); ++i) {
        TSortPict& g = groups[i];
        if (g.KeyValue2 > 0 || !GroupInList(g, picts)) continue;
        const int key = MonthKey(g.Year, g.Month);
        if (key < wanted) continue;
        // Stopping here relies on groups in ascending month order. Undated groups have key 0 and
        // are passed over by the test before.
        if (key > wanted) break;
        if (g.Day < 1 || g.Day > 31) continue;
        TCalDayCell& c = cells[g.Day];
        c.Group = static_cast<int>(i);
        c.Year = g.Year;
        c.Month = g.Month;
        c.Day = g.Day;
        if (PPictInfo p = DayPictureOf(g, picts); p && makeBitmap) c.Bitmap = makeBitmap(*p);
        // A day counts as having pictures even if no bitmap could be made for it.
        any = true;
    }
    return any;
}

std::vector<TYearCounts> MonthCountsOf(const std::vector<TSortPict>& groups) {
    std::vector<TYearCounts> out;
    for (const TSortPict& g : groups) {
        if (g.Month < 1 || g.Month > 12) continue;
        TYearCounts* y = nullptr;
        // The year is searched anew for each group, since adding an entry can move the vector's
        // elements and leave an older pointer dangling.
        for (TYearCounts& c : out)
            if (c.Year == g.Year) y = &c;
        if (!y) y = &out.emplace_back(TYearCounts{g.Year, {}});
        y->Counts[g.Month - 1] += g.Count;
    }
    return out;
}

int GroupIndexOfPict(const std::vector<TSortPict>& groups, int index) {
    // First and Last are both inclusive.
    for (size_t i = 0; i < groups.size(); ++i)
        if (index >= groups[i].First && index <= groups[i].Last) return static_cast<int>(i);
    return -1;
}

int FirstGroupOfMonth(const std::vector<TSortPict>& groups, int year, int month) {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].Year == year && groups[i].Month == month) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<TDibBitmap> OrientedDayBitmap(TPictInfo& p, const std::string& path) {
    std::unique_ptr<TDibBitmap> b = ThumbToBitmap(p, kCalDayBitmapWidth, kCalDayBitmapHeight);
    if (!b) return nullptr;
    // A null result from OrientByInfo means that the bitmap is returned unturned; b keeps
    // ownership during the call.
    if (std::unique_ptr<TDibBitmap> turned = OrientByInfo(b.get(), p, path)) return turned;
    return b;
}

void SortForCalendar(TPicLS& doc, const TPreSortForCal& preSort) {
    if (preSort) {
        bool sorted = false;
        preSort(sorted);
        return;
    }
    // The key stays in the header that BuildListText writes, so it can reach the saved album.
    doc.Header.SortKey = 1;
    SortPicLS(doc);
}
