#pragma once
// The calendar margin of a picture list: the month page with one picture per day, the month
// selector below it, and clicks that pick a day or a month. It reads the list's document (sorted by
// shooting date and grouped by day) and owns the day bitmaps.
#include <functional>
#include <memory>

#include "picturelist/core/CalendarDays.h"
#include "picturelist/qt/CalBase.h"
#include "picturelist/qt/MySelMonth.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"

class TCalendarMargin : public TCustomControl {
public:
    explicit TCalendarMargin(TComponent* owner);
    ~TCalendarMargin() override;

    // The document shown; nullptr empties the page. Not owned.
    void SetDocument(TPicLS* doc);
    TPicLS* Document() const { return FDoc; }

    // Sorts the document for the calendar (by the host when it asks to, else by shooting date),
    // counts its months and shows the month of the record when one is given.
    void ShowCalendar(PPictInfo record);
    void ShowMonth(int year, int month);
    // The month of the record's shooting date; the record becomes its day's cover.
    void SelectRecordMonth(PPictInfo p);
    // The first group of the month becomes current; the month shows empty without one.
    void GotoDate(int year, int month);
    void DayClicked(int year, int month, TShiftState shift, int day);

    int Year() const { return FYear; }
    int Month() const { return FMonth; }
    int CurrentGroup() const { return FCurrentGroup; }
    const TCalDayCells& DayCells() const { return FCells; }
    const TCalBase& Calendar() const { return FCalendar; }
    const TMySelMonth& Selector() const { return *FSelector; }
    TRect PageRect() const;
    TPoint SelectorOrigin() const;

    // Draws the margin into a bitmap of the control's size.
    void DrawCalendarMargin(TBitmap& bmp, const TRect& r);

    // A day with pictures was clicked: its group index and whether it is to be activated.
    std::function<void(TObject* Sender, int group, bool activate)> OnDayClicked;
    std::function<void(TObject* Sender, TBitmap& bmp, const TRect& rCal)> OnRedrawCalMrgn;
    std::function<void(TObject* Sender, bool& Sorted)> OnPreSortForCal;
    bool SingleClickActivates = false;
    // Reading a missing shooting date also copies the EXIF thumbnail.
    bool UseExifThumb = true;
    // Makes the thumbnail of a day's picture that has none yet (the record and its list index).
    std::function<void(TPictInfo& p, int index)> MakeThumb;
    // Set by a host that paints the margin on its own bitmap and copies it onto the canvas.
    std::function<void(TCanvas& canvas)> HostPaint;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    std::unique_ptr<TDibBitmap> MakeDayBitmap(TPictInfo& p);
    TCalExifReader ExifReader();
    void FillMonthCounts();

    TPicLS* FDoc = nullptr;
    TCalBase FCalendar;
    std::unique_ptr<TMySelMonth> FSelector;
    TCalDayCells FCells;
    int FYear = 0, FMonth = 0;
    int FCurrentGroup = -1;
    TBitmap FBuffer;
};
