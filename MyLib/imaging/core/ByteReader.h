#pragma once
// Bounds-checked reading of file images; any read past the end raises EImageError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/core/ImageError.h"

// Largest picture a decoder accepts (pixels), well above any camera's; larger declared sizes are
// refused before anything is allocated for them.
constexpr int64_t MaxPicturePixels = 200'000'000;

inline void CheckDecodeSize(int64_t w, int64_t h, const char* kind) {
    if (w <= 0 || h <= 0 || w > (1 << 17) || h > (1 << 17))
        throw EImageError(std::string("Invalid ") + kind + " picture size");
    if (w * h > MaxPicturePixels)
        throw EImageError(std::string(kind) + " picture of " + std::to_string(w) + "x" + std::to_string(h) +
                          " pixels is larger than the limit");
}

// Refuses data that cannot fill the declared picture: compressed data expands at most maxRatio
// times, so less than needed / maxRatio bytes ends early.
inline void CheckDataCanFill(uint64_t available, uint64_t needed, uint64_t maxRatio, const char* kind) {
    if (available < (needed + maxRatio - 1) / maxRatio)
        throw EImageError(std::string("Invalid ") + kind + " data: shorter than its declared rows");
}

class TByteReader {
public:
    TByteReader(const uint8_t* data, size_t size, const char* kind) : FData(data), FSize(size), FKind(kind) {}
    size_t Pos() const { return FPos; }
    size_t Size() const { return FSize; }
    size_t Left() const { return FSize - FPos; }
    const uint8_t* Here() const { return FData + FPos; }
    void Seek(size_t pos) {
        if (pos > FSize) Fail();
        FPos = pos;
    }
    void Need(size_t n) const {
        if (n > FSize - FPos) Fail();
    }
    void Skip(size_t n) {
        Need(n);
        FPos += n;
    }
    const uint8_t* Take(size_t n) {
        Need(n);
        const uint8_t* p = FData + FPos;
        FPos += n;
        return p;
    }
    uint8_t U8() { return *Take(1); }
    uint16_t U16LE() {
        const uint8_t* p = Take(2);
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    uint16_t U16BE() {
        const uint8_t* p = Take(2);
        return static_cast<uint16_t>((p[0] << 8) | p[1]);
    }
    uint32_t U32LE() {
        const uint8_t* p = Take(4);
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    uint32_t U32BE() {
        const uint8_t* p = Take(4);
        return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    }
    [[noreturn]] void Fail() const { throw EImageError(std::string("Invalid ") + FKind + " data"); }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
    const char* FKind;
};
