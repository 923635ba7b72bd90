/*
 * Shows a picture list's document as a month page with a picture per day and a month selector
 * below. SetDocument rebuilds all that depends on the document, and ShowMonth refills FCells with
 * the days of one month, bitmaps included, then asks for a repaint. Painting only places those
 * bitmaps and draws the calendar around them. Clicks go to the selector first and then to the day
 * cells. FCurrentGroup, an index into the document's groups or -1, ties the clicked day to its red
 * frame.
 */
#include "picturelist/qt/CalendarMargin.h"

#include "base/core/FitRects.h"
#include "controls/core/ShadowPainters.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/PlistDates.h"
#include "picturelist/core/PictDocument.h"

namespace {

constexpr int kCalendarFontSize = 10;
constexpr int kSelectorGap = 8;

}  // namespace

TCalendarMargin::TCalendarMargin(TComponent* owner) : TCustomControl(owner) {
    SetColor(RGB(128, 128, 128));
    Font().SetSize(kCalendarFontSize);
    FSelector = std::make_unique<TMySelMonth>(&Font());
    const TDateTimeParts now = DecodeDateTime(Now());
    FYear = now.Year;
    FMonth = now.Month;
    FSelector->SetYearMonth(FYear, FMonth);
}

TCalendarMargin::~TCalendarMargin() = default;

void TCalendarMargin::SetDocument(TPicLS* doc) {
    FDoc = doc;
    FCurrentGroup = -1;
    ClearDayCells(FCells);
    // A fresh selector drops the month counts of the former document, which would otherwise mix
    // with those added below. It starts without a month; ShowMonth sets it again.
    FSelector = std::make_unique<TMySelMonth>(&Font());
    if (FDoc) {
        FillGroupDates(FDoc->Groups, FDoc->Table.Picts, ExifReader());
        FillMonthCounts();
    }
    ShowMonth(FYear, FMonth);
}

TCalExifReader TCalendarMargin::ExifReader() {
    // FDoc and UseExifThumb are read when the reader runs, not when it is made, so it may be
    // called only while a document is set.
    return [this](TPictInfo& p) { ReadPictExifOptThumb(GetPictFullPath(FDoc->Table, p), p, false, UseExifThumb); };
}

void TCalendarMargin::ShowCalendar(PPictInfo record) {
    if (!FDoc) return;
    TPreSortForCal preSort;
    if (OnPreSortForCal) preSort = [this](bool& sorted) { OnPreSortForCal(this, sorted); };
    // Sorting comes before SetDocument, which takes the group dates, month counts and day cells
    // from the groups. SetDocument first shows the month displayed so far; a given record then
    // switches to its own.
    SortForCalendar(*FDoc, preSort);
    SetDocument(FDoc);
    if (record) SelectRecordMonth(record);
}

void TCalendarMargin::FillMonthCounts() {
    for (const TYearCounts& y : MonthCountsOf(FDoc->Groups)) FSelector->AddYearCounts(y.Year, y.Counts);
}

std::unique_ptr<TDibBitmap> TCalendarMargin::MakeDayBitmap(TPictInfo& p) {
    // The thumbnail is requested only when missing and a host handler is set. The result may still
    // be null, which the drawing skips.
    if (!p.HasThumb() && MakeThumb) MakeThumb(p, IndexOfPict(FDoc->Table.Picts, &p));
    std::unique_ptr<TDibBitmap> b = OrientedDayBitmap(p, GetPictFullPath(FDoc->Table, p));
    // The shared frame shadow, on pictures large enough to carry it.
    TMacFrameShadow* frame = TShadowToolkit::Frame();
    if (b && frame && b->BitCount() == 24 && b->Width() >= kCalShadowMinSide && b->Height() >= kCalShadowMinSide) {
        TBmpScan scan;
        AttachScanBitmap(scan, b.get());
        frame->Draw(&scan, Rect(0, 0, b->Width(), b->Height()), 0, clBlack);
    }
    return b;
}

void TCalendarMargin::ShowMonth(int year, int month) {
    FYear = year;
    FMonth = month;
    // No repaint here: the calendar only notes the month, and the drawing follows from Invalidate.
    FCalendar.SetMonth(year, month, false);
    FSelector->SetYearMonth(year, month);
    if (FDoc) {
        FillDayCells(FCells, FDoc->Groups, FDoc->Table.Picts, year, month, ExifReader(),
                     [this](TPictInfo& p) { return MakeDayBitmap(p); });
    } else {
        ClearDayCells(FCells);
    }
    Invalidate();
}

void TCalendarMargin::SelectRecordMonth(PPictInfo p) {
    if (!p || !FDoc) return;
    TPlDate d;
    // A record without a usable shooting date changes nothing: month, cover and current group
    // stay.
    if (!PlDosToDate(p->ShotDate, d)) return;
    const int index = IndexOfPict(FDoc->Table.Picts, p);
    const int g = GroupIndexOfPict(FDoc->Groups, index);
    if (g >= 0) {
        // The cover is set before ShowMonth, which refills the cells from the groups.
        FDoc->Groups[g].CoverPict = p;
        FCurrentGroup = g;
    }
    ShowMonth(d.Year, d.Month);
}

void TCalendarMargin::GotoDate(int year, int month) {
    FCurrentGroup = FDoc ? FirstGroupOfMonth(FDoc->Groups, year, month) : -1;
    ShowMonth(year, month);
}

void TCalendarMargin::DayClicked(int year, int month, TShiftState shift, int day) {
    // FCells holds only the month on show, so a click for another month must not be looked up in
    // it; the day is checked because it is the index.
    if (year != FYear || month != FMonth || day < 1 || day > 31 || !FDoc) return;
    if (!CellGroup(FCells[day], FDoc->Groups)) return;
    FCurrentGroup = FCells[day].Group;
    Invalidate();
    if (OnDayClicked) OnDayClicked(this, FCurrentGroup, shift.Contains(ssDouble) || SingleClickActivates);
}

TRect TCalendarMargin::PageRect() const {
    // Four pixels at the right are kept for the dividing line, and the selector takes its height
    // plus a gap above and below. The page is never higher than wide: a 304 x 500 control with a
    // selector 84 high leaves 300 x 400, so the page is 300 x 300 and the selector starts at 308.
    const int w = Width() - 4;
    const int h = Height() - FSelector->TotalHeight() - 2 * kSelectorGap;
    return Rect(0, 0, std::max(0, w), std::max(0, std::min(h, w)));
}

TPoint TCalendarMargin::SelectorOrigin() const {
    return Point((Width() - FSelector->TotalWidth()) / 2, PageRect().Bottom + kSelectorGap);
}

// The order matters: a layout pass without painting yields the day rectangles, pictures and the
// red frame go into them, and the painted pass then puts grid and numbers on top. FCalendar keeps
// the bitmap's canvas until the next call.
void TCalendarMargin::DrawCalendarMargin(TBitmap& bmp, const TRect& r) {
    TCanvas& c = bmp.Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(r);
    c.Font().Assign(Font());
    FCalendar.SetCanvas(&c, Font().Name());
    const TRect page = PageRect();
    FCalendar.Render(page, false);
    FCalendar.GetDayRects(FCells);
    for (int d = 1; d <= 31; ++d) {
        const TCalDayCell& cell = FCells[d];
        if (!cell.Bitmap || !FDoc || !CellGroup(cell, FDoc->Groups)) continue;
        c.StretchDraw(FitBoxInRect(cell.Bitmap->Width(), cell.Bitmap->Height(), cell.Rect), cell.Bitmap.get());
    }
    if (FDoc && FCurrentGroup >= 0 && FCurrentGroup < static_cast<int>(FDoc->Groups.size()))
        for (int d = 1; d <= 31; ++d) {
            if (FCells[d].Group != FCurrentGroup || !CellGroup(FCells[d], FDoc->Groups)) continue;
            const TRect& cr = FCells[d].Rect;
            c.Brush().SetStyle(bsClear);
            c.Pen().SetColor(clRed);
            c.Pen().SetWidth(2);
            c.Pen().SetStyle(psSolid);
            c.Rectangle(cr.Left + 3, cr.Top + 3, cr.Right, cr.Bottom);
            // The pen belongs to the canvas, so the width is put back for whatever is drawn next.
            c.Pen().SetWidth(1);
        }
    FCalendar.Render(page, true);
    // Painting the page changed the font size, and the selector needs its own back.
    c.Font().SetSize(kCalendarFontSize);
    FSelector->SetCanvas(&c);
    FSelector->Paint(SelectorOrigin(), true);
    DrawEtchedVLine(c, Rect(r.Right - 2, r.Top + 5, r.Right - 2, r.Bottom - 5));
    // Called last, so what the host draws lies over the finished margin.
    if (OnRedrawCalMrgn) OnRedrawCalMrgn(this, bmp, page);
}

void TCalendarMargin::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    // A host that paints takes over completely. The calendar gets its page rectangle only in
    // DrawCalendarMargin, so day clicks rely on the host calling that.
    if (HostPaint) {
        HostPaint(Canvas());
        return;
    }
    if (FBuffer.Width() != Width() || FBuffer.Height() != Height()) FBuffer.SetSize(Width(), Height());
    DrawCalendarMargin(FBuffer, ClientRect());
    FBuffer.Dormant();
    Canvas().Draw(0, 0, &FBuffer);
}

void TCalendarMargin::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    // HitTest must come before HitYear and HitMonth, which give the month it found.
    if (FSelector->HitTest(Point(x, y))) {
        ShowMonth(FSelector->HitYear(), FSelector->HitMonth());
        return;
    }
    TCalDayHit hit;
    if (FCalendar.HitTestDay(Point(x, y), hit)) DayClicked(hit.Year, hit.Month, shift, hit.Day);
}
