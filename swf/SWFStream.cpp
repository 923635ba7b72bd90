/*
 * Moves bytes between memory, files and other streams, turning short reads and failed writes into
 * ESWFError. ReadBuffer and CopyFrom build on the virtual Read and Write, so both stream kinds
 * share one rule for truncated data. A memory stream keeps its own position beside its buffer,
 * while a file stream relies on the position inside the C FILE, so reads, writes and seeks on one
 * stream affect each other.
 */
#include "swf/SWFStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

void TStream::ReadBuffer(void* Buffer, size_t Count) {
    if (Count && Read(Buffer, Count) != Count) throw ESWFError("Unexpected end of data");
}

void TStream::CopyFrom(TStream& Source, int64_t Count) {
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    uint8_t buf[65536];
    while (Count > 0) {
        size_t n = static_cast<size_t>(std::min<int64_t>(Count, sizeof buf));
        Source.ReadBuffer(buf, n);
        Write(buf, n);
        Count -= static_cast<int64_t>(n);
    }
}

size_t TMemoryStream::Read(void* Buffer, size_t Count) {
    int64_t avail = Size() - FPos;
    // The position may lie past the end after SetPosition, which counts as no data, not as an
    // error.
    if (avail <= 0) return 0;
    size_t n = std::min<size_t>(Count, static_cast<size_t>(avail));
    std::memcpy(Buffer, FData.data() + FPos, n);
    FPos += static_cast<int64_t>(n);
    return n;
}

void TMemoryStream::Write(const void* Buffer, size_t Count) {
    if (!Count) return;
    size_t end = static_cast<size_t>(FPos) + Count;
    // Writing past the end zero-fills the gap: with 4 bytes held and position 6, writing 2 bytes
    // gives size 8.
    if (end > FData.size()) FData.resize(end);
    std::memcpy(FData.data() + FPos, Buffer, Count);
    FPos = static_cast<int64_t>(end);
}

void TMemoryStream::SetPosition(int64_t Pos) { FPos = std::max<int64_t>(0, Pos); }

void TMemoryStream::SetSize(int64_t NewSize) {
    FData.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)));
    if (FPos > Size()) FPos = Size();
}

TFileStream::TFileStream(const std::string& FileName, const char* Mode) : FName(FileName) {
    FFile = std::fopen(FileName.c_str(), Mode);
    if (!FFile) throw ESWFError("Cannot open file \"" + FileName + "\": " + std::strerror(errno));
}

TFileStream::~TFileStream() {
    if (FFile) std::fclose(FFile);
}

size_t TFileStream::Read(void* Buffer, size_t Count) { return std::fread(Buffer, 1, Count, FFile); }

void TFileStream::Write(const void* Buffer, size_t Count) {
    if (Count && std::fwrite(Buffer, 1, Count, FFile) != Count) throw ESWFError("Cannot write file \"" + FName + "\"");
}

int64_t TFileStream::Position() const { return std::ftell(FFile); }

void TFileStream::SetPosition(int64_t Pos) { std::fseek(FFile, static_cast<long>(Pos), SEEK_SET); }

int64_t TFileStream::Size() const {
    long cur = std::ftell(FFile);
    std::fseek(FFile, 0, SEEK_END);
    long end = std::ftell(FFile);
    std::fseek(FFile, cur, SEEK_SET);
    return end;
}

void TFileStream::Close() {
    if (!FFile) return;
    bool bad = std::fflush(FFile) != 0 || std::ferror(FFile);
    // fclose stands first so that it runs even after a failed flush; the handle is cleared before
    // the throw, so the destructor does not close it twice.
    bad = std::fclose(FFile) != 0 || bad;
    FFile = nullptr;
    if (bad) throw ESWFError("Cannot write file \"" + FName + "\"");
}
