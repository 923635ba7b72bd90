/*
 * Stretches a four-cell button strip to a control's size and keeps finished strips for reuse.
 * TButtonStripCache::Get hashes the picture with BitmapContentKey, looks for an entry of that key
 * and size, and otherwise builds and stores one.
 */
#include "controls/core/StretchedButtonStrip.h"

#include <algorithm>

#include "imaging/core/Resample.h"

std::unique_ptr<TDibBitmap> BuildStretchedButtonStrip(const TDibBitmap* source, int width, int height) {
    if (!source || width <= 0 || height <= 0 || source->Width() < 4) return nullptr;
    try {
        const int cw = source->Width() / 4, sh = source->Height();
        auto strip = std::make_unique<TDibBitmap>(4 * width, height, std::max(24, source->BitCount()));
        auto* src = const_cast<TDibBitmap*>(source);
        // The caps keep their 10 columns, so only the middle is stretched sideways: a cell 30 wide
        // made 75 wide turns its 10 middle columns into 55.
        const int cap = ButtonCapWidth;
        for (int i = 0; i < 4; ++i) {
            const int sx = i * cw, dx = i * width;
            StretchBitmapRectNearest(src, strip.get(), TRect{sx, 0, sx + cap, sh}, TRect{dx, 0, dx + cap, height});
            StretchBitmapRectNearest(src, strip.get(), TRect{sx + cap, 0, sx + cw - cap, sh},
                                     TRect{dx + cap, 0, dx + width - cap, height});
            StretchBitmapRectNearest(src, strip.get(), TRect{sx + cw - cap, 0, sx + cw, sh},
                                     TRect{dx + width - cap, 0, dx + width, height});
        }
        return strip;
    } catch (...) {
        return nullptr;
    }
}

uint64_t BitmapContentKey(const TDibBitmap& bitmap) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(static_cast<uint64_t>(bitmap.Width()));
    mix(static_cast<uint64_t>(bitmap.Height()));
    mix(static_cast<uint64_t>(bitmap.BitCount()));
    // Counts the bytes in use, so row padding cannot change the key: 5 pixels of 24 bits give 15.
    const size_t rowBytes = (static_cast<size_t>(bitmap.Width()) * bitmap.BitCount() + 7) / 8;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        for (size_t i = 0; i < rowBytes; ++i) mix(row[i]);
    }
    return h;
}

TBmpScan* TButtonStripCache::Get(const TDibBitmap* source, int width, int height) {
    if (!source || width <= 0 || height <= 0) return nullptr;
    // Hashes the whole picture on each lookup, so a redrawn picture gets a new strip; the old
    // entry stays until Clear.
    const uint64_t key = BitmapContentKey(*source);
    for (auto& e : FEntries)
        if (e.SourceKey == key && e.Width == width && e.Height == height) return e.Scan.get();
    auto strip = BuildStretchedButtonStrip(source, width, height);
    if (!strip) return nullptr;
    auto scan = std::make_unique<TBmpScan>();
    AttachScanOwned(*scan, std::move(strip));
    // The scan sits behind a unique_ptr, so the returned pointer survives growth of the list but
    // not Clear. A failed build is not stored and is tried again on the next call.
    FEntries.push_back({key, width, height, std::move(scan)});
    return FEntries.back().Scan.get();
}
