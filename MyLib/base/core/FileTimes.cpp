/*
 * Converts file times between the system's UTC seconds with nanoseconds and local date-times
 * counted in days, and from there to DOS dates. Reading goes through StatTimes, by path or by
 * descriptor, and DosDatesOf fills in the current time after a failure, so its callers get usable
 * dates either way. Writing splits off the milliseconds first and converts the whole seconds
 * through mktime. ReadFileBlock stands apart and reads an exact range of an open file.
 */
#include "base/core/FileTimes.h"
#include "base/core/Dates.h"
#include "base/core/Numbers.h"
#include <cerrno>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool StatTimes(int dirfd, const char* path, int flags, TFileTimes& t, int64_t* size) {
    struct statx sx {};
    if (statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    t.Modified = UnixTimeToLocalDateTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    t.Accessed = UnixTimeToLocalDateTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    // Asking for the birth time does not guarantee it; stx_mask tells whether the file system
    // delivered one.
    t.Created =
        (sx.stx_mask & STATX_BTIME) ? UnixTimeToLocalDateTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec) : t.Modified;
    if (size) *size = static_cast<int64_t>(sx.stx_size);
    return true;
}

timespec ToTimespec(TDateTime dt) {
    // For 12:00:00.750 the day fraction gives 43200750 ms, so ms is 750. It is taken off before
    // the conversion, which works in whole seconds, and returns as 750000000 ns.
    int64_t ms = Round((dt - std::floor(dt)) * kMSecsPerDay) % 1000;
    TDateTime whole = dt - static_cast<double>(ms) / kMSecsPerDay;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(LocalDateTimeToUnix(whole));
    ts.tv_nsec = static_cast<long>(ms * 1000000);
    return ts;
}

// The DOS dates of times read, or of the current time when they could not be read.
bool DosDatesOf(bool ok, const TFileTimes& t, uint32_t& created, uint32_t& modified) {
    if (!ok) {
        created = modified = DateTimeToDosDate(Now());
        return false;
    }
    created = DateTimeToDosDate(t.Created);
    modified = DateTimeToDosDate(t.Modified);
    return true;
}

}  // namespace

TDateTime UnixTimeToLocalDateTime(int64_t seconds, int64_t nanoseconds) {
    // The integer division cuts to whole milliseconds: 1999999 ns count as 1 ms.
    return UnixToLocalDateTime(seconds) + static_cast<double>(nanoseconds / 1000000) / kMSecsPerDay;
}

int64_t LocalDateTimeToUnix(TDateTime dt) {
    TDateTimeParts p = DecodeDateTime(dt);
    std::tm tm{};
    tm.tm_year = p.Year - 1900;
    tm.tm_mon = p.Month - 1;
    tm.tm_mday = p.Day;
    tm.tm_hour = p.Hour;
    tm.tm_min = p.Minute;
    tm.tm_sec = p.Second;
    // -1 lets mktime find out whether daylight saving applies on that date; 0 would put summer
    // times off by the daylight saving shift.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

bool ReadFileTimes(const std::string& path, TFileTimes& times) {
    return !path.empty() && StatTimes(AT_FDCWD, path.c_str(), 0, times, nullptr);
}

bool ReadHandleFileTimes(int fd, TFileTimes& times) { return StatTimes(fd, "", AT_EMPTY_PATH, times, nullptr); }

bool WriteFileTimes(const std::string& path, const TFileTimes& times) {
    // utimensat expects the access time first, then the modification time.
    timespec ts[2] = {ToTimespec(times.Accessed), ToTimespec(times.Modified)};
    return utimensat(AT_FDCWD, path.c_str(), ts, 0) == 0;
}

bool GetFileDates(const std::string& path, uint32_t& created, uint32_t& modified) {
    TFileTimes t;
    return DosDatesOf(ReadFileTimes(path, t), t, created, modified);
}

uint32_t GetFileCreationDate(const std::string& path) {
    TFileTimes t;
    return ReadFileTimes(path, t) ? DateTimeToDosDate(t.Created) : 0;
}

bool GetFileDatesAndSize(const std::string& path, uint32_t& created, uint32_t& modified, int64_t& size) {
    TFileTimes t;
    struct stat st {};
    // Only a regular file, or a link to one, passes; a folder is reported as unreadable, with size
    // 0.
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !StatTimes(AT_FDCWD, path.c_str(), 0, t, &size)) {
        size = 0;
        return DosDatesOf(false, t, created, modified);
    }
    return DosDatesOf(true, t, created, modified);
}

bool GetHandleFileDates(int fd, uint32_t& created, uint32_t& modified) {
    TFileTimes t;
    return DosDatesOf(ReadHandleFileTimes(fd, t), t, created, modified);
}

uint32_t GetFolderCreationDate(const std::string& folder) {
    uint32_t created, modified;
    // The result can be ignored because created is filled on failure too.
    GetFileDates(folder, created, modified);
    return created;
}

std::unique_ptr<std::vector<uint8_t>> ReadFileBlock(int fd, int64_t offset, size_t size) {
    // Moves the descriptor's file position, which matters to anyone else reading from it.
    if (offset < 0 || lseek(fd, offset, SEEK_SET) != offset) return nullptr;
    auto block = std::make_unique<std::vector<uint8_t>>(size);
    size_t got = 0;
    // read may deliver less than asked, so the loop collects until size is reached. An interrupted
    // call is repeated; the end of the file before that gives nullptr. A size of 0 gives an empty
    // block.
    while (got < size) {
        ssize_t n = read(fd, block->data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return nullptr;
        got += static_cast<size_t>(n);
    }
    return block;
}
