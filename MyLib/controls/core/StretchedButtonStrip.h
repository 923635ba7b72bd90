#pragma once
// Button strips stretched to a control's size, and the cache that lets buttons of one picture
// and size share one strip.
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"

constexpr int ButtonCapWidth = 10;

// W x 4 wide and H high: each cell's 10-column caps and its middle stretched into the cell. Nil on failure.
std::unique_ptr<TDibBitmap> BuildStretchedButtonStrip(const TDibBitmap* source, int width, int height);

class TButtonStripCache {
public:
    // The strip of this picture at this size, built on first need; nil for a size <= 0 or a
    // failed build. Strips are keyed by the picture's pixels and the size, so buttons with
    // different pictures never share one.
    TBmpScan* Get(const TDibBitmap* source, int width, int height);
    size_t Count() const { return FEntries.size(); }
    void Clear() { FEntries.clear(); }

private:
    struct TEntry {
        uint64_t SourceKey;
        int Width, Height;
        std::unique_ptr<TBmpScan> Scan;
    };
    std::vector<TEntry> FEntries;
};

// Identity of a picture's pixels (size, depth and content).
uint64_t BitmapContentKey(const TDibBitmap& bitmap);
