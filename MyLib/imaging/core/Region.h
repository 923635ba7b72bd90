#pragma once
// TRegion: a clip region held as disjoint rectangles, combined with the region modes
// 0 and, 1 copy, 2 difference, 3 or, 4 xor.
#include <cstdint>
#include <vector>

#include "base/core/Errors.h"
#include "base/core/Geometry.h"

class ERgnError : public ETovarelError {
public:
    explicit ERgnError(const std::string& msg) : ETovarelError(msg) {}
};

class TRegion {
public:
    TRegion() = default;
    // Combines other into this region; raises ERgnError ("TRegion.Add: Add Failed" for an unknown
    // mode), leaving the region as it was.
    void Add(const TRegion& other, uint8_t mode);
    void AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t mode);

    bool Empty() const { return FRects.empty(); }
    bool Contains(int32_t x, int32_t y) const;
    TRect Bounds() const;
    const std::vector<TRect>& Rects() const { return FRects; }

private:
    std::vector<TRect> FRects;  // disjoint, none empty
};

// The shell's picture of a file; no such service exists here, so always false.
class TDibBitmap;
bool ExtractShellThumbnail(const std::string& fileName, TDibBitmap& bitmap, uint32_t& flags);
