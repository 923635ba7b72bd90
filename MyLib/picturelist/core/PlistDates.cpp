/*
 * Converts between calendar fields, packed DOS date-times and EXIF text, and reads the times and
 * size of a file. File times pass through FromTime into local time and are then packed by
 * PlDateToDos. Parsing does not validate, so callers check with PlDateValid.
 */
#include "picturelist/core/PlistDates.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

uint32_t PlDateToDos(const TPlDate& d) {
    TPlDate v = d;
    if (!PlDateValid(v) || v.Year < 1980 || v.Year > 2107 || v.Hour > 23 || v.Minute > 59 || v.Second > 59)
        v = TPlDate{2300, 1, 1, 0, 0, 0};
    int y = v.Year - 1980;
    if (y > 127) y = 127;  // 2300 does not fit; clamp like the class library's wrap-free packing
    // Seconds are stored in steps of two: 45 is packed as 22 and comes back from PlDosToDate as
    // 44.
    return (uint32_t(y) << 25) | (uint32_t(v.Month) << 21) | (uint32_t(v.Day) << 16) | (uint32_t(v.Hour) << 11) |
           (uint32_t(v.Minute) << 5) | uint32_t(v.Second / 2);
}

bool PlDosToDate(uint32_t dos, TPlDate& d) {
    d.Year = 1980 + int(dos >> 25);
    d.Month = int((dos >> 21) & 15);
    d.Day = int((dos >> 16) & 31);
    d.Hour = int((dos >> 11) & 31);
    d.Minute = int((dos >> 5) & 63);
    d.Second = int(dos & 31) * 2;
    // The bit fields can hold more than a date allows, such as month 15 or second 62. The fields
    // of d are already overwritten when false is returned.
    if (d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Hour > 23 || d.Minute > 59 || d.Second > 59) return false;
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.Day > mdays[d.Month - 1]) return false;
    if (d.Month == 2 && d.Day == 29) {
        bool leap = (d.Year % 4 == 0 && d.Year % 100 != 0) || d.Year % 400 == 0;
        if (!leap) return false;
    }
    return true;
}

// Stops at the first non-digit or at the end of the text and returns the value so far: "20a4"
// gives 20, a missing field 0.
static int Digits(const char* t, size_t len, size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (i >= len || t[i] < '0' || t[i] > '9') return v;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

// Expects the layout "2024:03:15 14:30:45"; the separators are skipped unchecked.
TPlDate PlParseExifDate(const char* t, size_t len) {
    TPlDate d;
    d.Year = Digits(t, len, 0, 4);
    d.Month = Digits(t, len, 5, 2);
    d.Day = Digits(t, len, 8, 2);
    d.Hour = Digits(t, len, 11, 2);
    d.Minute = Digits(t, len, 14, 2);
    d.Second = Digits(t, len, 17, 2);
    return d;
}

// Month lengths are not checked, so 31 April passes here, while PlDosToDate refuses it.
bool PlDateValid(const TPlDate& d) { return d.Year != 0 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 && d.Day <= 31; }

static TPlDate FromTime(time_t t) {
    struct tm tm{};
    localtime_r(&t, &tm);
    return TPlDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

TPlDate PlNow() { return FromTime(time(nullptr)); }
uint32_t PlNowDos() { return PlDateToDos(PlNow()); }

bool PlFileDates(const std::string& path, uint32_t& created, uint32_t& written) {
    struct statx sx{};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) {
        created = written = PlNowDos();
        return false;
    }
    time_t m = sx.stx_mtime.tv_sec;
    // statx can succeed on a file system without birth times; only the returned mask tells whether
    // stx_btime was filled.
    time_t b = (sx.stx_mask & STATX_BTIME) ? time_t(sx.stx_btime.tv_sec) : m;
    created = PlDateToDos(FromTime(b));
    written = PlDateToDos(FromTime(m));
    return true;
}

int64_t PlFileSize(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return -1;
    return int64_t(st.st_size);
}
