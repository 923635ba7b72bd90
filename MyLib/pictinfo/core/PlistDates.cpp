/*
 * Converts between the lists' plain integer dates, DOS date-times and EXIF text, with TDateRec as
 * the common step for all of these, and reads the current time and file sizes.
 */
#include "pictinfo/core/PlistDates.h"

#include <sys/stat.h>

#include <ctime>

#include "base/core/DateTime.h"

// The casts keep the low 16 bits of the year and the low 8 of the rest, so month 257 would pass as
// 1.
static TDateRec ToRec(const TPlDate& d) {
    TDateRec r;
    r.Year = uint16_t(d.Year);
    r.Month = uint8_t(d.Month);
    r.Day = uint8_t(d.Day);
    r.Hour = uint8_t(d.Hour);
    r.Minute = uint8_t(d.Minute);
    r.Second = uint8_t(d.Second);
    r.MSecDiv4 = 0;
    return r;
}

static TPlDate FromRec(const TDateRec& r) { return TPlDate{r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second}; }

uint32_t PlDateToDos(const TPlDate& d) { return DateRecToDosDate(ToRec(d)); }

// d is overwritten even when the result is false.
bool PlDosToDate(uint32_t dos, TPlDate& d) {
    TDateRec r;
    DosDateToDateRec(dos, r);
    d = FromRec(r);
    return !(r == InvalidDateRec()) && dos != 0;
}

TPlDate PlParseExifDate(const char* t, size_t len) {
    TDateRec r;
    // Zeros here make PlDateValid reject the result if the parser leaves the date unset.
    r.Year = 0;
    r.Month = r.Day = 0;
    ParseExifDateText(std::string_view(t, len), r);
    return FromRec(r);
}

bool PlDateValid(const TPlDate& d) { return d.Year != 0 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 && d.Day <= 31; }

TPlDate PlNow() {
    TDateRec r;
    DateTimeToDateRec(Now(), r);
    return FromRec(r);
}

uint32_t PlNowDos() { return DateTimeToDosDate(Now()); }

int64_t PlFileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return int64_t(st.st_size);
}
