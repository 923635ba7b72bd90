#include "imaging/core/Graphic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>

#include "base/core/AtomicFile.h"
#include "base/core/ReadRegularFile.h"
#include "imaging/core/DibBitmap.h"

namespace {

// Opens a picture file for reading with the checks of ReadRegularFile (a folder, a device or a pipe
// refused by name, never waiting for a pipe's writer, the size limit) for the readers that fill
// blocks of their own or read only the start of a file.
int OpenPictureFile(const std::string& fileName, size_t& size) {
    auto refuse = [&](TReadFileStatus status) {
        throw EImageError(ReadFileStatusText(status, fileName, MaxPictureFileBytes));
    };
    int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) refuse(errno == EISDIR ? TReadFileStatus::Folder : TReadFileStatus::CannotOpen);
    struct stat st;
    TReadFileStatus status = TReadFileStatus::Ok;
    if (::fstat(fd, &st) != 0) status = TReadFileStatus::ReadFailed;
    else if (S_ISDIR(st.st_mode)) status = TReadFileStatus::Folder;
    else if (!S_ISREG(st.st_mode)) status = TReadFileStatus::NotRegular;
    else if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > MaxPictureFileBytes)
        status = TReadFileStatus::TooLarge;
    if (status != TReadFileStatus::Ok) {
        ::close(fd);
        refuse(status);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = static_cast<size_t>(st.st_size);
    return fd;
}

// Reads up to cap bytes into data; a file that shrinks meanwhile is read as far as it goes.
size_t ReadUpTo(int fd, uint8_t* data, size_t cap, const std::string& fileName) {
    size_t got = 0;
    while (got < cap) {
        ssize_t n = ::read(fd, data + got, cap - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EImageError("Cannot read file \"" + fileName + "\"");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

struct TFdCloser {
    int Fd;
    ~TFdCloser() { ::close(Fd); }
};

}  // namespace

TFileData::TFileData(const std::string& fileName) {
    size_t cap = 0;
    TFdCloser fd{OpenPictureFile(fileName, cap)};
    FData = AllocateBlock(cap);
    try {
        FSize = ReadUpTo(fd.Fd, FData, cap, fileName);
    } catch (...) {
        ReleaseBlock(FData);
        FData = nullptr;
        throw;
    }
}

TFileData::~TFileData() { ReleaseBlock(FData); }

std::vector<uint8_t> ReadWholeFile(const std::string& fileName) {
    return ReadRegularFileOrThrow<EImageError, std::vector<uint8_t>>(fileName, MaxPictureFileBytes);
}

std::vector<uint8_t> ReadFileStart(const std::string& fileName, size_t maxBytes) {
    size_t size = 0;
    TFdCloser fd{OpenPictureFile(fileName, size)};
    std::vector<uint8_t> data(std::min(size, maxBytes));
    data.resize(ReadUpTo(fd.Fd, data.data(), data.size(), fileName));
    return data;
}

void WriteWholeFile(const std::string& fileName, const uint8_t* data, size_t size) {
    // Through a temporary file beside it, locked until the rename: the next build or write removes
    // what a killed one left.
    std::string error;
    if (!WriteFileAtomic(fileName, data, size, &error))
        throw EImageError("Cannot write file \"" + fileName + "\": " + error);
}

void TGraphic::StretchDraw(TDibBitmap& target, const TRect& r) const {
    int w = Width(), h = Height();
    int tw = r.Right - r.Left, th = r.Bottom - r.Top;
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return;
    if (tw == w && th == h) {
        Draw(target, r.Left, r.Top);
        return;
    }
    // Render 1:1, then sample nearest neighbour at pixel centres.
    TDibBitmap tmp(w, h, 24);
    Draw(tmp, 0, 0);
    for (int y = 0; y < th; ++y) {
        int sy = static_cast<int>((2 * static_cast<int64_t>(y) + 1) * h / (2 * static_cast<int64_t>(th)));
        for (int x = 0; x < tw; ++x) {
            int sx = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * w / (2 * static_cast<int64_t>(tw)));
            int px = r.Left + x, py = r.Top + y;
            if (px < 0 || py < 0 || px >= target.Width() || py >= target.Height()) continue;
            const uint8_t* s = tmp.ScanLine(sy) + 3 * sx;
            target.SetPixelColor(px, py, s[2] | (s[1] << 8) | (s[0] << 16));
        }
    }
}

void TGraphic::SaveToMemory(std::vector<uint8_t>&) const { throw EImageError("This picture kind cannot be saved"); }

void TGraphic::LoadFromFile(const std::string& fileName) {
    std::vector<uint8_t> data = ReadWholeFile(fileName);
    LoadFromMemory(data.data(), data.size());
}

void TGraphic::SaveToFile(const std::string& fileName) const {
    std::vector<uint8_t> data;
    SaveToMemory(data);
    WriteWholeFile(fileName, data.data(), data.size());
}
