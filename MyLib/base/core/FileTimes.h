#pragma once
#include "base/core/DateTime.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A file's times as local date-times. The creation time is the file system's birth time where it
// keeps one, else the modification time; it cannot be set.
struct TFileTimes {
    TDateTime Created = 0, Modified = 0, Accessed = 0;
};

bool ReadFileTimes(const std::string& path, TFileTimes& times);
bool ReadHandleFileTimes(int fd, TFileTimes& times);
// Sets the modification and access times.
bool WriteFileTimes(const std::string& path, const TFileTimes& times);

// DOS date-times of the creation and modification; the current time's and false when unreadable.
bool GetFileDates(const std::string& path, uint32_t& created, uint32_t& modified);
uint32_t GetFileCreationDate(const std::string& path);  // 0 when unreadable
bool GetFileDatesAndSize(const std::string& path, uint32_t& created, uint32_t& modified, int64_t& size);
bool GetHandleFileDates(int fd, uint32_t& created, uint32_t& modified);
uint32_t GetFolderCreationDate(const std::string& folder);  // the current time's when unreadable

// size bytes from offset of an open file; nullptr unless exactly that much is read there.
std::unique_ptr<std::vector<uint8_t>> ReadFileBlock(int fd, int64_t offset, size_t size);

// A local date-time as UTC seconds since 1970, and back (with the fraction kept to the millisecond).
int64_t LocalDateTimeToUnix(TDateTime dt);
TDateTime UnixTimeToLocalDateTime(int64_t seconds, int64_t nanoseconds);
