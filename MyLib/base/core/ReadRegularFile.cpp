/*
 * Reads a file through one template that serves both the string and the byte vector form, and
 * words the resulting status for messages. Checks run from cheap to certain: the type by path, the
 * type and size on the open descriptor, then a read loop that counts the bytes which really
 * arrive. A status other than Ok leaves the caller's buffer empty.
 */
#include "base/core/ReadRegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one descriptor and closes it on each return path of ReadInto; copying is deleted because
// two owners would close the same number twice.
class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0) ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

template <class TData>
TReadFileStatus ReadInto(const std::string& path, std::size_t maxSize, TData& data) {
    data.clear();
    // A device is never opened (opening some has effects); the type is checked again on the open
    // descriptor, which is opened non-blocking so that a FIFO put in the file's place opens at once.
    struct stat before {};
    // A failed stat is not reported here: open below fails or succeeds by itself and decides the
    // status.
    if (::stat(path.c_str(), &before) == 0) {
        if (S_ISDIR(before.st_mode)) return TReadFileStatus::Folder;
        if (!S_ISREG(before.st_mode)) return TReadFileStatus::NotRegular;
    }
    TFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return errno == EISDIR ? TReadFileStatus::Folder : TReadFileStatus::CannotOpen;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return TReadFileStatus::ReadFailed;
    if (S_ISDIR(st.st_mode)) return TReadFileStatus::Folder;
    if (!S_ISREG(st.st_mode)) return TReadFileStatus::NotRegular;
    // The negative test must come first, since the cast would turn a negative size into a huge
    // one.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxSize) return TReadFileStatus::TooLarge;
    int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);

    // One byte past the expected size shows a file that grew past the limit since fstat.
    const std::size_t cap = maxSize < SIZE_MAX ? maxSize + 1 : maxSize;
    // The spare byte lets the end of the file show without growing the buffer: a 100-byte file
    // gets 101 bytes, the first read fills 100 and the next returns 0.
    data.resize(std::min(static_cast<std::size_t>(st.st_size) + 1, cap));
    std::size_t filled = 0;
    for (;;) {
        // Room must exist before read, because a request for 0 bytes returns 0 and would pass for
        // the end of the file. With a limit of 5000 and a reported size of 0 the buffer goes 1,
        // 4096, 5001.
        if (filled == data.size()) {
            if (filled > maxSize) {
                data.clear();
                return TReadFileStatus::TooLarge;
            }
            data.resize(std::min(cap, std::max<std::size_t>(filled * 2, 4096)));
        }
        ssize_t n = ::read(fd.Get(), reinterpret_cast<char*>(data.data()) + filled, data.size() - filled);
        if (n < 0) {
            // A signal arrived before any byte was transferred, so the same read is repeated at
            // the same offset.
            if (errno == EINTR) continue;
            data.clear();
            return TReadFileStatus::ReadFailed;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > maxSize) {
        data.clear();
        return TReadFileStatus::TooLarge;
    }
    data.resize(filled);
    return TReadFileStatus::Ok;
}

}  // namespace

TReadFileStatus ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& data) {
    return ReadInto(path, maxSize, data);
}

TReadFileStatus ReadRegularFile(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& data) {
    return ReadInto(path, maxSize, data);
}

std::string ReadFileStatusText(TReadFileStatus status, const std::string& path, std::size_t maxSize) {
    const std::string quoted = "\"" + path + "\"";
    switch (status) {
    case TReadFileStatus::Ok:
        return {};
    case TReadFileStatus::CannotOpen:
        return "Cannot open file " + quoted;
    case TReadFileStatus::Folder:
        return quoted + " is a folder, not a file";
    case TReadFileStatus::NotRegular:
        return quoted + " is not a regular file";
    case TReadFileStatus::TooLarge:
        return "File " + quoted + " is larger than " + std::to_string(maxSize) + " bytes";
    case TReadFileStatus::ReadFailed:
        return "Cannot read file " + quoted;
    }
    return {};
}
