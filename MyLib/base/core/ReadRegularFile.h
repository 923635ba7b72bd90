#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a whole regular file no larger than a limit. A folder, a device, a pipe or a socket is refused
// before anything is read or allocated, and opening never waits for a pipe's writer. The size the file
// system reports is only a hint: the read stops at the limit whatever the file claims.
enum class TReadFileStatus { Ok, CannotOpen, Folder, NotRegular, TooLarge, ReadFailed };

TReadFileStatus ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& data);
TReadFileStatus ReadRegularFile(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& data);

// The message for a status other than Ok; it names the file.
std::string ReadFileStatusText(TReadFileStatus status, const std::string& path, std::size_t maxSize);

// The file's bytes, or an exception of the caller's unit carrying the status text.
template <class TError, class TData = std::string>
TData ReadRegularFileOrThrow(const std::string& path, std::size_t maxSize) {
    TData data;
    TReadFileStatus status = ReadRegularFile(path, maxSize, data);
    if (status != TReadFileStatus::Ok) throw TError(ReadFileStatusText(status, path, maxSize));
    return data;
}
