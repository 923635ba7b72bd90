#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/core/Errors.h"

// Raised on stream failures and on malformed or truncated movie data.
class ESWFError : public ETovarelError {
public:
    explicit ESWFError(const std::string& msg) : ETovarelError(msg) {}
};

// A seekable byte stream; the one interface every writer and reader of the movie layer uses.
class TStream {
public:
    virtual ~TStream() = default;
    virtual size_t Read(void* Buffer, size_t Count) = 0;
    virtual void Write(const void* Buffer, size_t Count) = 0;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t Pos) = 0;
    virtual int64_t Size() const = 0;

    // Reads exactly Count bytes or raises ESWFError.
    void ReadBuffer(void* Buffer, size_t Count);
    // Copies Count bytes (0: the whole source from its start) from Source's current position.
    void CopyFrom(TStream& Source, int64_t Count);
    int64_t Remaining() const { return Size() - Position(); }
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> Bytes) : FData(std::move(Bytes)) {}
    size_t Read(void* Buffer, size_t Count) override;
    void Write(const void* Buffer, size_t Count) override;
    int64_t Position() const override { return FPos; }
    void SetPosition(int64_t Pos) override;
    int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t NewSize);
    void Clear() {
        FData.clear();
        FPos = 0;
    }
    const std::vector<uint8_t>& Bytes() const { return FData; }
    std::vector<uint8_t>& Bytes() { return FData; }
    const uint8_t* Memory() const { return FData.data(); }

private:
    std::vector<uint8_t> FData;
    int64_t FPos = 0;
};

// A file opened for reading ("rb") or writing ("wb"); closes on destruction.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& FileName, const char* Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    size_t Read(void* Buffer, size_t Count) override;
    void Write(const void* Buffer, size_t Count) override;
    int64_t Position() const override;
    void SetPosition(int64_t Pos) override;
    int64_t Size() const override;
    // Flushes and closes; raises when the data could not be written.
    void Close();

private:
    std::FILE* FFile = nullptr;
    std::string FName;
};
